/*
 * Checks the keyword sets for mail, boards and others. An entry is one line of fields joined by
 * commas; in the keyword file it is spread over numbered keys such as TTL1 and KEY1 in the section
 * of its set, while the settings file keeps the count of each set. Storing writes the entries
 * first and the count after them, so a failure in the keyword file leaves the old count standing.
 * The result of a write names the file that failed.
 */
#include "settings/core/keyword_sets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "resources/core/sjis_texts.h"
#include "settings/core/profile.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitEntryLine, RunsOfCommasAreOneSeparator) {
  struct Case {
    const char* line;
    std::size_t count;
    Fields expected;
  };
  // Because a run of commas is one separator, an empty field does not keep its place: in
  // "0000,t,,c,ADD" the c moves to third place and the fifth field is filled up as empty. Fields
  // beyond the count are dropped.
  const Case cases[] = {
      {"a,b,c,ADD", 4, {"a", "b", "c", "ADD"}},
      {",,a,b,c,ADD", 4, {"a", "b", "c", "ADD"}},  // leading commas
      {"a,,b,c,ADD", 4, {"a", "b", "c", "ADD"}},   // empty field vanishes
      {"0000,t,,c,ADD", 5, {"0000", "t", "c", "ADD", ""}},  // moves forward
      {"a,b", 4, {"a", "b", "", ""}},  // missing fields empty
      {"", 4, {"", "", "", ""}},
      {"a,b,c,d,e,f", 5, {"a", "b", "c", "d", "e"}},
      {"a,b,c,ADD,", 4, {"a", "b", "c", "ADD"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, SplitEntryLine(c.line, c.count)) << c.line;
  // Without a count there is no filling up and no cutting off.
  EXPECT_EQ((Fields{"x", "y"}), SplitEntryFields(",x,,,y,"));
}

// Each test gets a new directory in which neither file exists yet.
class KeywordSets : public ::testing::Test {
 protected:
  std::string Settings() const { return dir_.File("ZVFILE.INI"); }
  std::string Keywords() const { return dir_.File("ZVWORD.INI"); }
  test::TempDir dir_;
};

TEST_F(KeywordSets, AbsentEntries) {
  EXPECT_FALSE(ReadMailEntry(Keywords(), 1));  // no keyword file
  EXPECT_FALSE(ReadBoardEntry(Keywords(), 1));
  dir_.Write("ZVWORD.INI",
             "[Message]\r\nTTL1=t\r\nKEY1=k\r\nFIL1=f\r\nFLG1=ADD\r\n"
             "SEQ2=*x\r\nTTL2=t\r\n"
             "[Other]\r\nSEQ1=0001\r\nKEY1=k\r\n"
             "[Mail]\r\nTTL1=*\r\n");
  EXPECT_FALSE(ReadBoardEntry(Keywords(), 1));  // SEQ missing
  EXPECT_FALSE(ReadBoardEntry(Keywords(), 2));  // SEQ begins with "*"
  EXPECT_FALSE(ReadOtherEntry(Keywords(), 1));  // TTL missing
  // A title of "*" counts as no entry, just like a missing one.
  EXPECT_FALSE(ReadMailEntry(Keywords(), 1));
  // Entries are numbered from 1.
  EXPECT_FALSE(ReadMailEntry(Keywords(), 0));
}

TEST_F(KeywordSets, MissingKeysReadAsStarAndValuesAreCut) {
  dir_.Write("ZVWORD.INI",
             "[Mail]\r\nTTL1=title\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n"
             "[Message]\r\nSEQ1=12345678\r\nTTL1=" +
                 std::string(130, 't') + "\r\n");
  // KEY1 is missing and reads as "*", which keeps the later fields in their places when the line
  // is split.
  EXPECT_EQ("title,*,MAILyymm.ADD,ADD", ReadMailEntry(Keywords(), 1));
  // The number is cut to 7 characters and the title to 127.
  EXPECT_EQ("1234567," + std::string(127, 't') + ",*,*,*",
            ReadBoardEntry(Keywords(), 1));
}

TEST_F(KeywordSets, CommaInAHandEditedValueSplitsIntoTwoFields) {
  dir_.Write("ZVWORD.INI",
             "[Other]\r\nSEQ1=0000\r\nTTL1=a,b\r\nKEY1=k\r\nFIL1=f\r\n"
             "FLG1=NEW\r\n");
  const auto line = ReadOtherEntry(Keywords(), 1);
  ASSERT_TRUE(line);
  EXPECT_EQ("0000,a,b,k,f,NEW", *line);
  // The comma makes six fields of five, so everything after the title moves on by one and the
  // store mode NEW falls off the end.
  EXPECT_EQ((Fields{"0000", "a", "b", "k", "f"}), SplitEntryLine(*line, 5));
}

TEST_F(KeywordSets, WriteEntryThenReadItBack) {
  std::string mail = std::string(sjis::kDefaultMailTitle) + "," +
                     std::string(sjis::kSenderMark) + ",MAILyymm.ADD,ADD";
  ASSERT_TRUE(WriteMailEntry(mail, Settings(), Keywords(), 1));
  EXPECT_EQ(mail, ReadMailEntry(Keywords(), 1));
  // Writing an entry also stores its number as the count of the set.
  EXPECT_EQ("1", ReadProfileString(Settings(), "Count", "Mal", "", 4));
  EXPECT_EQ("[Mail]\r\nTTL1=" + std::string(sjis::kDefaultMailTitle) +
                "\r\nKEY1=" + std::string(sjis::kSenderMark) +
                "\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n",
            dir_.Read("ZVWORD.INI"));

  // Entry 2 is written though there is no entry 1, and the count becomes 2: it follows the number
  // given, not how many entries exist.
  ASSERT_TRUE(
      WriteOtherEntry("0001,t,k,OTH0yymm.ADD", Settings(), Keywords(), 2));
  // The missing store mode is written as an empty value.
  EXPECT_EQ("", ReadProfileString(Keywords(), "Other", "FLG2", "*", 8));
  EXPECT_EQ("2", ReadProfileString(Settings(), "Count", "Oth", "", 4));
  EXPECT_TRUE(StoreSetCount(Settings(), KeywordSet::kOther, 0));
  EXPECT_EQ("0", ReadProfileString(Settings(), "Count", "Oth", "", 4));
}

TEST_F(KeywordSets, DeleteSetThenThreeBoardEntriesLeaveFifteenKeys) {
  // Keys of entries 4 and 9 lie beyond the three written below and would survive if the section
  // were not deleted first.
  dir_.Write("ZVWORD.INI",
             "[Message]\r\nSEQ4=0004\r\nTTL4=old\r\nKEY9=old\r\n"
             "[Mail]\r\nTTL1=m\r\n");
  const std::vector<std::string> lines = {"0001,t1,k1,MSG0yymm.ADD,ADD",
                                          "0002,t2,k2,MSG0yymm.ADD,NEW",
                                          "0003,t3,k3,MSG1yymm.ADD,ADD"};
  // Entry by entry, as the old dialogs did ...
  ASSERT_TRUE(DeleteSet(Keywords(), KeywordSet::kBoard));
  for (int n = 1; n <= 3; ++n)
    ASSERT_TRUE(WriteBoardEntry(lines[n - 1], Settings(), Keywords(), n));
  // Kept as the yardstick for the batch, which starts again from the same old contents.
  const std::string by_entry = dir_.Read("ZVWORD.INI");
  // ... and as one batch: the same files.
  dir_.Write("ZVWORD.INI",
             "[Message]\r\nSEQ4=0004\r\nTTL4=old\r\nKEY9=old\r\n"
             "[Mail]\r\nTTL1=m\r\n");
  ASSERT_TRUE(
      StoreKeywordSet(Settings(), Keywords(), KeywordSet::kBoard, lines));
  EXPECT_EQ(by_entry, dir_.Read("ZVWORD.INI"));

  const ProfileBatch file(Keywords());
  const Fields keys = file.Keys("Message");
  // Three entries of five keys each, with none of the old ones left.
  EXPECT_EQ(15u, keys.size());
  EXPECT_EQ("SEQ1", keys.front());
  EXPECT_EQ("FLG3", keys.back());
  EXPECT_EQ("m", file.Read("Mail", "TTL1", "*", 128));  // other sets stay
  EXPECT_EQ("3", ReadProfileString(Settings(), "Count", "Msg", "", 4));
  EXPECT_EQ(lines[1], ReadBoardEntry(Keywords(), 2));
  EXPECT_EQ(lines[2], ReadEntry(file, KeywordSet::kBoard, 3));
  EXPECT_FALSE(ReadBoardEntry(Keywords(), 4));

  // Emptying the set leaves no section and a count of 0.
  ASSERT_TRUE(StoreKeywordSet(Settings(), Keywords(), KeywordSet::kBoard, {}));
  EXPECT_TRUE(ProfileBatch(Keywords()).Keys("Message").empty());
  EXPECT_EQ("0", ReadProfileString(Settings(), "Count", "Msg", "", 4));
}

TEST_F(KeywordSets, FailedWritesNameTheFileAndKeepTheCount) {
  ASSERT_TRUE(StoreSetCount(Settings(), KeywordSet::kBoard, 2));
  // A directory at the path of the file makes every write to it fail, whatever the rights of the
  // user.
  std::filesystem::create_directory(Keywords());  // cannot be written
  const KeywordWrite result = StoreKeywordSet(
      Settings(), Keywords(), KeywordSet::kBoard, {"1,t,k,f,ADD"});
  EXPECT_FALSE(result);
  EXPECT_EQ(Keywords(), result.failed_file);
  // The count must not run ahead of entries that were never stored.
  EXPECT_EQ("2", ReadProfileString(Settings(), "Count", "Msg", "", 4));
  EXPECT_FALSE(WriteMailEntry("t,k,f,ADD", Settings(), Keywords(), 1));
  EXPECT_FALSE(DeleteSet(Keywords(), KeywordSet::kMail));

  std::filesystem::remove(Keywords());
  std::filesystem::remove(Settings());
  // Now the other way round: the keyword file can be written and only the count fails.
  std::filesystem::create_directory(Settings());
  const KeywordWrite count_failed =
      WriteBoardEntry("1,t,k,f,ADD", Settings(), Keywords(), 1);
  EXPECT_FALSE(count_failed);
  EXPECT_EQ(Settings(), count_failed.failed_file);
  EXPECT_FALSE(StoreSetCount(Settings(), KeywordSet::kMail, 1));
}

// Entries are stored as lines of a profile file, so a line break within a field would start a new
// key; one such entry makes the whole batch fail before anything is written.
TEST_F(KeywordSets, EntryWithALineBreakIsRefusedWhole) {
  const std::vector<std::string> stored = {"0001,t1,k1,MSG0yymm.ADD,ADD"};
  ASSERT_TRUE(
      StoreKeywordSet(Settings(), Keywords(), KeywordSet::kBoard, stored));
  const std::string keywords = dir_.Read("ZVWORD.INI");
  // A pasted keyword with a line break must not forge keys of the file.
  const KeywordWrite result =
      StoreKeywordSet(Settings(), Keywords(), KeywordSet::kBoard,
                      {"0001,t1,k1,MSG0yymm.ADD,ADD",
                       "0002,t2,k\r\nSEQ9=0009\r\nTTL9=x,f,ADD"});
  EXPECT_FALSE(result);
  EXPECT_EQ(Keywords(), result.failed_file);
  // Byte for byte as before, although the first entry of the batch was a good one.
  EXPECT_EQ(keywords, dir_.Read("ZVWORD.INI"));
  EXPECT_EQ("1", ReadProfileString(Settings(), "Count", "Msg", "", 4));
  // A lone LF is refused as well, and also when a single entry is written.
  EXPECT_FALSE(WriteMailEntry("t,k\n,f,ADD", Settings(), Keywords(), 1));
  EXPECT_FALSE(ReadMailEntry(Keywords(), 1));
}

}  // namespace
}  // namespace zv
