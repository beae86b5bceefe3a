/*
 * Checks the text lines that the browsing lists build and read back, as Shift-JIS bytes. A list
 * line is made from kind, number and title, and its kind and number are parsed from it again, so
 * the two directions must agree. The other tests cover splitting a keyword entry into fields, the
 * label above a title list and the prefix that starts a message header.
 */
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

// Sizes are in bytes: the three half-width kana of kMail take 3, the tab, digit, colon and tab
// take 4, and the title keeps its 200.
TEST(MessageListLine, KindWordTabsNumberTitle) {
  EXPECT_EQ(MessageListLine(KeywordSet::kMail, 1, "Mail"),
            kMail + "\t1:\tMail");
  EXPECT_EQ(MessageListLine(KeywordSet::kBoard, 12, ""), kBoard + "\t12:\t");
  EXPECT_EQ(MessageListLine(KeywordSet::kOther, 999, "x"), kFree + "\t999:\tx");
  // Not cut, however long.
  EXPECT_EQ(MessageListLine(KeywordSet::kMail, 1, std::string(200, 'a')).size(),
            3u + 4u + 200u);
}

TEST(EntryLine, ParsesKindAndNumberAndRoundTrips) {
  for (KeywordSet kind :
       {KeywordSet::kMail, KeywordSet::kBoard, KeywordSet::kOther})
    for (int n : {1, 7, 123}) {
      // The title holds a colon and a digit of its own, so the number must be taken from the front
      // of the line, before the title begins.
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
    KeywordSet kind;
    std::string line;
    std::string title, file;
  };
  // A mail entry starts with its title, while the other kinds have a sequence number before it,
  // which moves title and file one field along. Empty fields between commas do not count: the
  // third line still yields Other and OTHyymm.ADD.
  const Case cases[] = {
      {KeywordSet::kMail, "Mail,KEY,MAILyymm.ADD,ADD", "Mail", "MAILyymm.ADD"},
      {KeywordSet::kBoard, "0001,Board,KEY,MSGyymm.ADD,ADD", "Board",
       "MSGyymm.ADD"},
      {KeywordSet::kOther, ",,0001,,Other,,KEY,OTHyymm.ADD", "Other",
       "OTHyymm.ADD"},
      {KeywordSet::kBoard, "", "", ""},         // absent entry
      {KeywordSet::kBoard, "0001,T", "T", ""},  // a field beyond the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const EntryFields f = EntryFieldsOf(c.kind, c.line);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.file_template, c.file);
  }
}

TEST(TitleListLabel, ByKindAndMode) {
  EXPECT_EQ(TitleListLabel(KeywordSet::kMail, ListMode::Extracted, "M"),
            "M" + kExtracted);
  EXPECT_EQ(TitleListLabel(KeywordSet::kBoard, ListMode::Accumulated, "B"),
            kMessageLabel + "B" + kAccumulated);
  EXPECT_EQ(TitleListLabel(KeywordSet::kOther, ListMode::Extracted, ""),
            "\x94\x43\x88\xd3\x8e\x77\x92\xe8\x81\x46" + kExtracted);
  // A long title: cut at 127 bytes, never inside a character.
  std::string title;
  // Seventy characters of two bytes make 140 bytes, enough to pass the limit even without the
  // label's 12.
  for (int i = 0; i < 70; ++i) title += kKanji;
  const std::string label =
      TitleListLabel(KeywordSet::kBoard, ListMode::Extracted, title);
  // After the 12-byte label 115 bytes remain, which would split the 58th character, so 57 whole
  // ones, 114 bytes, are kept. Nothing is left for the mode suffix.
  EXPECT_EQ(label, kMessageLabel + title.substr(0, 114));  // 12 + 114 = 126
}

TEST(HeaderPrefix, DateOnlyForTheExtractedList) {
  EXPECT_EQ(HeaderPrefix(KeywordSet::kMail, ListMode::Extracted, "06/12/95"),
            "---<<Mail06/12/95");
  EXPECT_EQ(HeaderPrefix(KeywordSet::kBoard, ListMode::Accumulated, "06/12/95"),
            "---<<Message");
  EXPECT_EQ(HeaderPrefix(KeywordSet::kOther, ListMode::Extracted, "01/02/03"),
            "---<<Other01/02/03");
}

}  // namespace
}  // namespace zv
