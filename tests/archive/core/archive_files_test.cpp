/*
 * Checks how accumulation files are chosen: names are fitted to templates that may carry a date,
 * and a query narrows the result by kind and month or names the files itself. A month is one
 * running number, which lets a range cross a year's end. The tests that look through a workspace
 * write empty files, since names alone decide there.
 */
#include "archive/core/archive_files.h"

#include <gtest/gtest.h>

#include "archive/core/archive_fixture.h"

namespace zv {
namespace {

TEST(ArchiveFiles, TemplatesFitTheirNamesForAnyDate) {
  struct Case {
    std::string_view name_template, name;
    bool fits;
    // June 1995 is 1995 * 12 + 5 = 23945. Empty both for a name that does not fit and for one that
    // fits without giving a valid month.
    std::optional<int> month;  // year * 12 + month - 1
  };
  const Case cases[] = {
      {"MAILyymm.ADD", "MAIL9506.ADD", true, 1995 * 12 + 5},
      {"MAILyymm.ADD", "MAIL0512.ADD", true, 2005 * 12 + 11},
      {"MAILyymm.ADD", "MAIL95xx.ADD", false, {}},
      {"MAILyymm.ADD", "mail9506.add", false, {}},  // bytes, as written
      {"MAILyymm.ADD", "MAIL9506.ADD~", false, {}},
      {"MAILyymm.ADD", "MAIL9513.ADD", true, {}},  // no month 13
      {"OTHyymmdd.ADD", "OTH950612.ADD", true, 1995 * 12 + 5},
      // Only the first "yy" is a pair: the second stays letters.
      {"yyyy.ADD", "95yy.ADD", true, {}},
      {"yyyy.ADD", "1995.ADD", false, {}},
      {"MAIL.ADD", "MAIL.ADD", true, {}},
  };
  for (const Case& c : cases) {
    const TemplateFit fit = FitTemplate(c.name_template, c.name);
    EXPECT_EQ(fit.fits, c.fits) << c.name_template << " " << c.name;
    EXPECT_EQ(fit.month, c.month) << c.name_template << " " << c.name;
  }
}

// Years 70 to 99 belong to the 1900s and 00 to 69 to the 2000s. Refused are a wrong length, months
// 13 and 00, and a letter among the digits.
TEST(ArchiveFiles, YymmOptions) {
  EXPECT_EQ(ParseYymm("9506"), 1995 * 12 + 5);
  EXPECT_EQ(ParseYymm("0001"), 2000 * 12);
  EXPECT_EQ(ParseYymm("6812"), 2068 * 12 + 11);
  EXPECT_EQ(ParseYymm("6901"), 2069 * 12);  // the pivot of the log names
  EXPECT_EQ(ParseYymm("7001"), 1970 * 12);
  for (std::string_view bad : {"950", "95061", "9513", "9500", "95x6"})
    EXPECT_FALSE(ParseYymm(bad).has_value()) << bad;
}

TEST(ArchiveFiles, EveryMonthOfEveryEntryOnceInEntryOrder) {
  test::ArchiveWorkspace w;
  // Written out of order on purpose; the .BAK and .TXT names fit no template and must not be
  // listed.
  for (const char* name :
       {"MAIL9507.ADD", "MAIL9506.ADD", "MSG19506.ADD", "MSG29412.ADD",
        "OTH09601.ADD", "MAIL9506.BAK", "NOTES.TXT"})
    w.dir.Write(name, "");
  std::vector<std::string> names;
  for (const ArchiveFile& f : FindArchiveFiles(w.settings, {}))
    names.push_back(f.path.substr(w.dir.path().size() + 1));
  EXPECT_EQ(names, (std::vector<std::string>{"MAIL9506.ADD", "MAIL9507.ADD",
                                             "MSG19506.ADD", "MSG29412.ADD",
                                             "OTH09601.ADD"}));

  // MSG29412.ADD is a board file too, but December 1994 lies before the range. MSG19506.ADD shows
  // that the last month is included.
  ArchiveQuery board_9506;
  board_9506.kind = KeywordSet::kBoard;
  board_9506.from = ParseYymm("9501");
  board_9506.to = ParseYymm("9506");
  const auto boards = FindArchiveFiles(w.settings, board_9506);
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].path, w.dir.File("MSG19506.ADD"));
  EXPECT_EQ(boards[0].entry, 1);
  EXPECT_EQ(boards[0].entry_title, test::Sjis("山田さん"));
}

TEST(ArchiveFiles, TwoEntriesOfOneTemplateReadItsFilesOnce) {
  test::ArchiveWorkspace w;
  // The keyword file written below has no [Other] section, so the count must not promise an entry
  // there.
  w.settings.other_count = "0";
  w.dir.Write("ZVWORD.INI",
              "[Mail]\r\nTTL1=M\r\nFIL1=SAMEyymm.ADD\r\n"
              "[Message]\r\nSEQ1=1\r\nTTL1=B\r\nFIL1=SAMEyymm.ADD\r\n"
              "SEQ2=2\r\nTTL2=C\r\nFIL2=C.ADD\r\n");
  w.dir.Write("SAME9506.ADD", "");
  w.dir.Write("C.ADD", "");
  const auto files = FindArchiveFiles(w.settings, {});
  // The mail entry comes first and takes SAME9506.ADD; the board entry with the same template adds
  // nothing, which leaves C.ADD second.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].kind, KeywordSet::kMail);
  EXPECT_EQ(files[1].path, w.dir.File("C.ADD"));
  EXPECT_FALSE(files[1].month.has_value());
}

TEST(ArchiveFiles, GivenFilesAndHeaderDates) {
  test::ArchiveWorkspace w;
  ArchiveQuery q;
  // Neither name is created here: given files come back in order with their paths untouched, and
  // have no kind because no entry led to them.
  q.files = {"/x/a.ADD", "b.ADD"};
  const auto files = FindArchiveFiles(w.settings, q);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].path, "b.ADD");
  EXPECT_FALSE(files[1].kind.has_value());

  q.from = ParseYymm("9506");
  q.to = ParseYymm("9506");
  // The range works by whole months, so the last day of June passes. Year 05 is read as 2005 and
  // falls outside.
  EXPECT_TRUE(HeaderDateInRange(q, "06/30/95"));
  EXPECT_FALSE(HeaderDateInRange(q, "07/01/95"));
  EXPECT_FALSE(HeaderDateInRange(q, "06/01/05"));
  EXPECT_TRUE(HeaderDateInRange(q, "xx/yy/zz"));  // kept: no date to go by
}

}  // namespace
}  // namespace zv
