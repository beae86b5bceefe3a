/*
 * Checks reading stored messages back from an archive file and deriving list fields from them. A
 * scratch file is read through ArchiveReader to pin down where a message starts and ends, and
 * IsHeaderLine is tried on its own at piece limits. Hand-built messages then go through
 * DeriveMessageFields against spelled-out results. That derivation in turn serves as the reference
 * for DeriveTitleFields, which works straight on the bytes. Expected text is written in UTF-8 and
 * turned into Shift_JIS before it is compared, since message lines hold the archive's own bytes.
 */
#include "store/core/archive_messages.h"

#include <gtest/gtest.h>

#include "archive/core/archive_fixture.h"
#include "store/core/message_fields.h"

namespace zv {
namespace {

using test::Dos;
using test::Sjis;

// A file that cannot be opened gives an empty list, just as one without messages does, so callers
// check the count before they index.
std::vector<ArchiveMessage> ReadAll(const std::string& path) {
  ArchiveReader reader;
  std::vector<ArchiveMessage> all;
  if (!reader.Open(path)) return all;
  // One message object serves every Next call, so Next must replace each field. In the test below
  // a message of no set follows one of kOther, and a kind left over from it would show.
  ArchiveMessage m;
  while (reader.Next(&m)) all.push_back(m);
  return all;
}

TEST(ArchiveMessages, FromTheLineAfterAHeaderToTheNextHeader) {
  test::TempDir dir;
  const std::string long_line(300, 'x');  // three pieces, one line
  // The tail stands outside Dos because it already spells its own CR LF and must end in bare 0x1A
  // bytes.
  dir.Write("A.ADD",
            Dos("stray line before any header\n" +
                test::Header("---<<Mail", "06/12/95") + "#1 a\n" + long_line +
                "\n" + test::Header("---<<Message", "06/13/95") +
                test::Header("---<<Other", "06/14/95") + "#3\n" +
                test::Header("---<<Zzz", "06/15/95") + "#4\n") +
                "\x1A#5 after a stray end mark\r\n\x1A\x1A");
  const auto all = ReadAll(dir.File("A.ADD"));
  // Four headers give three messages: the Message header is followed by another header, not by a
  // number line, and so falls into the mail's text.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].kind, KeywordSet::kMail);
  EXPECT_EQ(all[0].header_date, "06/12/95");
  // The stray line is 28 characters plus CR LF, so the first header starts at byte 30.
  EXPECT_EQ(all[0].header_offset, 30u);
  // A header-shaped line that no number line follows is text.
  std::string board_header = test::Header("---<<Message", "06/13/95");
  // Header ends its text with a line end, while the lines of a message carry none.
  board_header.pop_back();
  EXPECT_EQ(all[0].lines,
            (std::vector<std::string>{"#1 a", long_line, board_header}));
  EXPECT_EQ(all[1].kind, KeywordSet::kOther);
  EXPECT_EQ(all[1].lines, std::vector<std::string>{"#3"});
  EXPECT_FALSE(all[2].kind.has_value());  // a header of no set
  // 0x1A ends the text only at its end: a stray one inside is a byte of
  // the message, the final ones are no line.
  EXPECT_EQ(all[2].lines,
            (std::vector<std::string>{"#4", "\x1A#5 after a stray end mark"}));

  // Seeking to a reported header reads that message again.
  ArchiveReader reader;
  ASSERT_TRUE(reader.Open(dir.File("A.ADD")));
  ASSERT_TRUE(reader.Seek(all[1].header_offset));
  ArchiveMessage m;
  ASSERT_TRUE(reader.Next(&m));
  EXPECT_EQ(m.lines, all[1].lines);
}

TEST(ArchiveMessages, AMarkCountsOnlyWithinOnePiece) {
  // The mark is 25 bytes and a piece 127. After 127 other bytes it starts exactly at the second
  // piece and counts; after 110 it would run to byte 135, over the piece's end.
  const std::string mark = ">>--- Selecting Text ----";
  EXPECT_TRUE(IsHeaderLine("---<<Mail06/12/95" + mark));
  EXPECT_TRUE(IsHeaderLine(std::string(127, 'x') + mark));
  // Across the first piece's end the viewers never see it.
  EXPECT_FALSE(IsHeaderLine(std::string(110, 'x') + mark));
  // One dash short of the mark.
  EXPECT_FALSE(IsHeaderLine(">>--- Selecting Text ---"));
}

// The count is of repeats, not bytes: 60 times a two-byte Shift_JIS character after 40 ASCII ones
// makes 160 bytes, more than one piece of 127.
std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Builds a message without a file. The date goes in unchecked, so a case can pass a malformed one,
// and no kind at all gets the same header text as kOther.
ArchiveMessage Message(std::optional<KeywordSet> kind, std::string date,
                       std::vector<std::string> utf8_lines) {
  ArchiveMessage m;
  m.kind = kind;
  m.header_date = date;
  m.header = "---<<" +
             std::string(kind == KeywordSet::kMail    ? "Mail"
                         : kind == KeywordSet::kBoard ? "Message"
                                                      : "Other") +
             date + ">>--- Selecting Text ---------------";
  for (const std::string& line : utf8_lines) m.lines.push_back(Sjis(line));
  return m;
}

TEST(MessageFields, DerivedAsTheTitleListDoes) {
  struct Case {
    const char* what;
    ArchiveMessage message;
    std::string token, id, name, title;
    std::optional<MessageTime> time;
  };
  // Header dates run month/day/year and times in the text year/month/day: header 01/02/03 means 2
  // January 2003. A time found in the lines wins over the header date, which gives only the day,
  // at 0:00. The token stops before a slash, so #1/3 gives #1. A mail without its document name
  // line yields no sender either.
  const Case cases[] = {
      {"mail",
       Message(KeywordSet::kMail, "06/12/95",
               {"#1/3 95/06/12 08:15", "受信日時：95/06/12 08:15",
                "発信者：GCA01234 山田　太郎", "文書名：例会について", "本文"}),
       "#1", "GCA01234", "山田　太郎", "例会について",
       MessageTime{1995, 6, 12, 8, 15}},
      {"mail without its document name",
       Message(KeywordSet::kMail, "06/12/95",
               {"#2", "発信者：GCA01234 山田", "本文"}),
       "#2", "", "", "", MessageTime{1995, 6, 12, 0, 0}},
      {"mail whose sender has no member ID",
       Message(KeywordSet::kMail, "01/02/03",
               {"#3 x", "発信者：　運営　事務局　", "文書名：Ｒｅ：件名"}),
       "#3", "", "運営　事務局", "Ｒｅ：件名", MessageTime{2003, 1, 2, 0, 0}},
      {"board",
       Message(KeywordSet::kBoard, "06/12/95",
               {"#1201 MNK00321 95/06/12 18:20 題", "★タイトル (森)",
                "ノートパソコンの電池", "本文 95/06/13 09:00"}),
       "#1201", "", "森", "ノートパソコンの電池",
       MessageTime{1995, 6, 12, 18, 20}},
      {"other, time in its third line",
       Message(KeywordSet::kOther, "06/12/95",
               {"#301", "分類：お知らせ", "掲示 95/06/11 10:00",
                "★タイトル (運営)", "定期メンテナンス"}),
       "#301", "", "運営", "定期メンテナンス", MessageTime{1995, 6, 11, 10, 0}},
      {"board: an ID in the parentheses, two blanks before the time",
       Message(KeywordSet::kBoard, "06/15/95",
               {"#615 PXA88975 95/06/15  06:29 電池",
                "★タイトル (PXA88975 山田 太郎)", "電池"}),
       "#615", "PXA88975", "山田 太郎", "電池",
       MessageTime{1995, 6, 15, 6, 29}},
      {"board: the ID last, a name of full-width blanks",
       Message(KeywordSet::kBoard, "06/15/95",
               {"#616", "★タイトル (山田　太郎 PXA88975)", "題"}),
       "#616", "PXA88975", "山田　太郎", "題", MessageTime{1995, 6, 15, 0, 0}},
      {"board: no ID, an ASCII name is no ID",
       Message(KeywordSet::kBoard, "06/15/95",
               {"#617", "★タイトル (Taro Yamada)", "題"}),
       "#617", "", "Taro Yamada", "題", MessageTime{1995, 6, 15, 0, 0}},
      {"board: a title longer than a line piece, whole",
       Message(
           KeywordSet::kBoard, "06/15/95",
           {"#618", "★タイトル (森)", std::string(40, 'x') + Repeat("題", 60)}),
       "#618", "", "森", std::string(40, 'x') + Repeat("題", 60),
       MessageTime{1995, 6, 15, 0, 0}},
      {"mail: a document name longer than a line piece, whole",
       Message(
           KeywordSet::kMail, "06/15/95",
           {"#3/9", "発信者：GCA01234 山田", "文書名：" + Repeat("件名", 40)}),
       "#3", "GCA01234", "山田", Repeat("件名", 40),
       MessageTime{1995, 6, 15, 0, 0}},
      {"board without a title line, bad time, bad header date",
       Message(KeywordSet::kBoard, "xx/12/95",
               {"#7", "95/13/12 08:15", "本文"}),
       "#7", "", "", "", std::nullopt},
      {"no lines at all", Message(KeywordSet::kOther, "06/12/95", {}), "", "",
       "", "", MessageTime{1995, 6, 12, 0, 0}},
  };
  for (const Case& c : cases) {
    const MessageFields f = DeriveMessageFields(c.message);
    EXPECT_EQ(f.token, c.token) << c.what;
    EXPECT_EQ(f.sender_id, c.id) << c.what;
    EXPECT_EQ(f.sender_name, Sjis(c.name)) << c.what;
    EXPECT_EQ(f.title, Sjis(c.title)) << c.what;
    // Ends the test on a mismatch, because the block below reads f.time whenever the case expects
    // a time.
    ASSERT_EQ(f.time.has_value(), c.time.has_value()) << c.what;
    if (c.time) {
      EXPECT_EQ(f.time->year, c.time->year) << c.what;
      EXPECT_EQ(f.time->month, c.time->month) << c.what;
      EXPECT_EQ(f.time->day, c.time->day) << c.what;
      EXPECT_EQ(f.time->hour, c.time->hour) << c.what;
      EXPECT_EQ(f.time->minute, c.time->minute) << c.what;
    }
  }
}

// The rows carry no expected values; both ways of deriving must simply agree, also on a header
// with no text or no line end.
TEST(MessageFields, TitleFieldsFromBytesAreThoseOfTheWholeDerivation) {
  const std::string board = test::Header("---<<Message", "06/12/95");
  const std::string mail = test::Header("---<<Mail", "06/12/95");
  const std::string none = test::Header("---<<Zzz", "06/12/95");
  const std::string bytes[] = {
      test::StoredMail("06/12/95", "12", "GCA01234 山田", "例会", "本文\n"),
      test::StoredBoard("---<<Message", "06/12/95", "#7 題", "森", "電池",
                        "本文"),
      // LF alone; a lone CR is text, a CR before LF is none of a line.
      board + Sjis("#8\n★タイトル (森)\n電池\r\r\n本文"),
      // The title line last, nothing after it: no line listed.
      board + Sjis("#9 x\n★タイトル (森)"),
      board + Sjis("#10/2\r\n本文だけ\r\n"),
      // A header-shaped line inside the text, a number line after it.
      board + Sjis("#11\n") + mail + Sjis("#12\n★タイトル (林)\n題\n"),
      mail + Sjis("#13\n発信者：x\n") + board + Sjis("#14\n文書名：件名\n"),
      mail + Sjis("#15\n文書名：件名だけ\n"),
      none + Sjis("#16\t題\n★タイトル (森)\n題\n"),
      board,
      board.substr(0, board.size() - 1),
      board + "\n",
  };
  for (const std::string& b : bytes) {
    // Offset 0, as each string begins with its header.
    const ArchiveMessage message = MessageFromBytes(b, 0);
    const MessageFields whole = DeriveMessageFields(message);
    // Filled beforehand so that a field left untouched shows up: where there is no token or title,
    // the old text must be cleared.
    std::string token = "old", title = "old";
    DeriveTitleFields(b, message.kind, &token, &title);
    EXPECT_EQ(token, whole.token) << b;
    EXPECT_EQ(title, whole.title) << b;
  }
}

TEST(MessageFields, TimesNeedTheWholeShape) {
  // From its second character on this would be a valid time; the digit before it rules it out. The
  // next three fail by a third minute digit, an hour past 23 and a missing blank.
  EXPECT_FALSE(FindLineTime("195/06/12 08:15").has_value());
  EXPECT_FALSE(FindLineTime("95/06/12 08:155").has_value());
  EXPECT_FALSE(FindLineTime("95/06/12 24:00").has_value());
  EXPECT_FALSE(FindLineTime("95/06/1208:15").has_value());
  // Any run of blanks between date and time, as boards write it.
  for (const char* line :
       {"95/06/12 08:15", "95/06/12  08:15", "#1 ID 95/06/12     08:15 題"}) {
    const auto spaced = FindLineTime(line);
    ASSERT_TRUE(spaced.has_value()) << line;
    EXPECT_EQ(spaced->hour, 8) << line;
    EXPECT_EQ(spaced->minute, 15) << line;
  }
  const auto t = FindLineTime("x 95/02/31 08:15 then 95/06/12 23:59");
  ASSERT_TRUE(t.has_value());  // no 31st of February: the next one
  // The rejected time would have given day 31 and minute 15.
  EXPECT_EQ(t->day, 12);
  EXPECT_EQ(t->minute, 59);
}

}  // namespace
}  // namespace zv
