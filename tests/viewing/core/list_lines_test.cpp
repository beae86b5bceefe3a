#include "viewing/core/list_lines.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

const std::string kMail = "\xd2\xb0\xd9";               // ﾒｰﾙ
const std::string kBoard = "\xd2\xaf\xbe\xb0\xbc\xde";  // ﾒｯｾｰｼﾞ
const std::string kFree = "\xcc\xd8\xb0";               // ﾌﾘｰ
const std::string kKanji = "\x8a\xbf";                  // 漢
const std::string kMessageLabel =
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x81\x46";  // メッセージ：
const std::string kExtracted =
    "\x81\x40\x81\x79\x92\x8a\x8f\x6f\x81\x7a";  // 　【抽出】
const std::string kAccumulated =
    "\x81\x40\x81\x79\x97\xdd\x90\xcf\x81\x7a";  // 　【累積】

TEST(MessageListLine, KindWordTabsNumberTitle) {
  EXPECT_EQ(MessageListLine(EntryKind::Mail, 1, "Mail"), kMail + "\t1:\tMail");
  EXPECT_EQ(MessageListLine(EntryKind::Board, 12, ""), kBoard + "\t12:\t");
  EXPECT_EQ(MessageListLine(EntryKind::Other, 999, "x"), kFree + "\t999:\tx");
  // Not cut, however long.
  EXPECT_EQ(MessageListLine(EntryKind::Mail, 1, std::string(200, 'a')).size(),
            3u + 4u + 200u);
}

TEST(EntryLine, ParsesKindAndNumberAndRoundTrips) {
  for (EntryKind kind : {EntryKind::Mail, EntryKind::Board, EntryKind::Other})
    for (int n : {1, 7, 123}) {
      const auto parsed = ParseEntryLine(MessageListLine(kind, n, "T:1"));
      ASSERT_TRUE(parsed.has_value());
      EXPECT_EQ(parsed->kind, kind);
      EXPECT_EQ(parsed->number, n);
    }
  EXPECT_FALSE(ParseEntryLine("junk\t1:\tx").has_value());
  EXPECT_EQ(ParseEntryLine(kBoard + "\t1234:\tx")->number, 123);  // 3 digits
}

TEST(EntryLine, FieldsByTheSplittingRule) {
  struct Case {
    EntryKind kind;
    std::string line;
    std::string title, file;
  };
  const Case cases[] = {
      {EntryKind::Mail, "Mail,KEY,MAILyymm.ADD,ADD", "Mail", "MAILyymm.ADD"},
      {EntryKind::Board, "0001,Board,KEY,MSGyymm.ADD,ADD", "Board",
       "MSGyymm.ADD"},
      {EntryKind::Other, ",,0001,,Other,,KEY,OTHyymm.ADD", "Other",
       "OTHyymm.ADD"},
      {EntryKind::Board, "", "", ""},         // absent entry
      {EntryKind::Board, "0001,T", "T", ""},  // a field beyond the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const EntryFields f = EntryFieldsOf(c.kind, c.line);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.file_template, c.file);
  }
}

TEST(TitleListLabel, ByKindAndMode) {
  EXPECT_EQ(TitleListLabel(EntryKind::Mail, ListMode::Extracted, "M"),
            "M" + kExtracted);
  EXPECT_EQ(TitleListLabel(EntryKind::Board, ListMode::Accumulated, "B"),
            kMessageLabel + "B" + kAccumulated);
  EXPECT_EQ(TitleListLabel(EntryKind::Other, ListMode::Extracted, ""),
            "\x94\x43\x88\xd3\x8e\x77\x92\xe8\x81\x46" + kExtracted);
  // A long title: cut at 127 bytes, never inside a character.
  std::string title;
  for (int i = 0; i < 70; ++i) title += kKanji;
  const std::string label =
      TitleListLabel(EntryKind::Board, ListMode::Extracted, title);
  EXPECT_EQ(label, kMessageLabel + title.substr(0, 114));  // 12 + 114 = 126
}

TEST(HeaderPrefix, DateOnlyForTheExtractedList) {
  EXPECT_EQ(HeaderPrefix(EntryKind::Mail, ListMode::Extracted, "06/12/95"),
            "---<<Mail06/12/95");
  EXPECT_EQ(HeaderPrefix(EntryKind::Board, ListMode::Accumulated, "06/12/95"),
            "---<<Message");
  EXPECT_EQ(HeaderPrefix(EntryKind::Other, ListMode::Extracted, "01/02/03"),
            "---<<Other01/02/03");
}

}  // namespace
}  // namespace zv
