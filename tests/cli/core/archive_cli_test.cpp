// zorvik-cli export and search as a user runs them: exit statuses, the
// lines on standard output and the boxes on standard error.
#include <gtest/gtest.h>
#include <string>

#include "archive/core/archive_fixture.h"
#include "support/core/cli_runner.h"

namespace zv {
namespace {

using test::RunCli;
using test::Sjis;

// One mail whose body puts 機会 on its first line and the full-width ＡＴコマンド on its second, so a
// search for both words has to look across lines.
struct CliArchive : test::ArchiveWorkspace {
  CliArchive() {
    dir.Write("MAIL9506.ADD",
              test::StoredMail("06/12/95", "1", "GCA01234 山田", "例会",
                               "機会があれば\nＡＴコマンドで\n"));
  }
};

TEST(ArchiveCli, SearchExitsAsGrepDoes) {
  CliArchive w;
  // "@" is the trail byte of 機: no match, exit 1.
  EXPECT_EQ(RunCli(w.dir, "search @").status, 1);
  // The word "at" alone would match ＡＴ, so the 1 also shows that a message must hold every word
  // given.
  const auto found = RunCli(w.dir, "search atこまんど at");
  EXPECT_EQ(found.status, 1);  // こまんど is hiragana: not folded to katakana
  const auto folded = RunCli(w.dir, "search 'atコマンド' 機会");
  EXPECT_EQ(folded.status, 0) << folded.err;
  // The last column is the first body line with a match, here that of the second word given. The
  // text comes out as UTF-8, not in the file's Shift-JIS.
  EXPECT_EQ(folded.out, w.dir.File("MAIL9506.ADD") +
                            "\t06/12/95\t#1\t例会\t機会があれば\n");
  // With --exact the half-width "at" no longer matches the full-width ＡＴ.
  EXPECT_EQ(RunCli(w.dir, "search --exact 'atコマンド'").status, 1);
  const auto raw = RunCli(w.dir, "search --raw --kind mail ＡＴ");
  EXPECT_EQ(raw.status, 0);
  // --raw hands on the stored Shift-JIS bytes.
  EXPECT_NE(raw.out.find(Sjis("ＡＴコマンドで")), std::string::npos);

  // Status 2 is for trouble, kept apart from the 1 of no match: no word, a month 13, an unknown
  // option.
  EXPECT_EQ(RunCli(w.dir, "search").status, 2);
  EXPECT_EQ(RunCli(w.dir, "search --from 9513 x").status, 2);
  EXPECT_EQ(RunCli(w.dir, "search --bogus x").status, 2);
  // The quotes in the command keep the empty value as an argument; "2x" shows that digits followed
  // by other characters are refused.
  for (const char* jobs : {"0", "-1", "x", "2x", ""})
    EXPECT_EQ(
        RunCli(w.dir, std::string("search --jobs '") + jobs + "' x").status, 2)
        << jobs;
  // The number of jobs must not change the output.
  EXPECT_EQ(RunCli(w.dir, "search --jobs=3 'atコマンド' 機会").out, folded.out);
  const auto gone = RunCli(w.dir, "search --file GONE.ADD x");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("GONE.ADD"), std::string::npos);
  const auto help = RunCli(w.dir, "search --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

TEST(ArchiveCli, SearchOutputCarriesNoControlBytes) {
  CliArchive w;
  // ESC ]0; up to BEL sets a terminal's title, so printing it as stored would let a message act on
  // the reader's terminal.
  w.dir.Write("MAIL9507.ADD", test::Dos(test::Header("---<<Mail", "07/01/95")) +
                                  "#9\r\nkey \x1B]0;evil\x07 here\r\n");
  const auto r = RunCli(w.dir, "search key");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
  // Each control byte becomes U+FFFD (EF BF BD in UTF-8), and the printable text around it stays.
  EXPECT_NE(r.out.find("key \xEF\xBF\xBD]0;evil\xEF\xBF\xBD here"),
            std::string::npos);
}

TEST(ArchiveCli, ExportStatusesAndSummary) {
  CliArchive w;
  const auto done = RunCli(w.dir, "export --format mbox out.mbox");
  EXPECT_EQ(done.status, 0) << done.err;
  // The first column counts messages written, the second those already in the target: the repeat
  // with --append below turns 1 and 0 into 0 and 1.
  EXPECT_EQ(done.out, "1\t0\t1\tout.mbox\n");
  EXPECT_TRUE(w.dir.Exists("out.mbox"));
  const auto refused = RunCli(w.dir, "export --format mbox out.mbox");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("書出し先が既にあります"), std::string::npos);
  EXPECT_EQ(RunCli(w.dir, "export --format mbox --append out.mbox").out,
            "0\t1\t1\tout.mbox\n");
  EXPECT_EQ(RunCli(w.dir, "export --format maildir md").out, "1\t0\t1\tmd\n");
  // Usage errors give 2, unlike the 1 of a refused target: no format, an unknown one, and --append
  // with a Maildir.
  EXPECT_EQ(RunCli(w.dir, "export out.mbox").status, 2);
  EXPECT_EQ(RunCli(w.dir, "export --format mh x").status, 2);
  EXPECT_EQ(RunCli(w.dir, "export --format maildir --append md").status, 2);
  EXPECT_EQ(RunCli(w.dir, "export --help").status, 0);
}

TEST(ArchiveCliNowhere, ADirectoryWithNoSettingsGetsNoneWritten) {
  test::TempDir empty;
  const auto search = RunCli(empty, "search x");
  // The text on standard error tells this 1 from a search without a match.
  EXPECT_EQ(search.status, 1);
  EXPECT_NE(search.err.find("nothing is set up here"), std::string::npos);
  EXPECT_EQ(RunCli(empty, "export --format mbox out.mbox").status, 1);
  // Checked after both commands, as neither may leave a file behind.
  EXPECT_FALSE(empty.Exists("ZVFILE.INI"));
  EXPECT_FALSE(empty.Exists("out.mbox"));
}

}  // namespace
}  // namespace zv
