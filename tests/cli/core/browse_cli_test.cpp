// zorvik-cli entries, titles and show, run as the built program in a
// start-up directory of the test's own.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/sjis_text.h"
#include "support/core/cli_runner.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

using test::CliResult;
using test::Dos;
using test::RunCli;
using test::Sjis;

std::string Header(const std::string& kind, const std::string& date) {
  return "---<<" + kind + date + ">>--- Selecting Text ---------------\n";
}

constexpr const char* kNow = "--now '06/12/95 14:30:05'";

class BrowseCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    dir.Write("ZVFILE.INI",
              Dos("[DefLog]\nPath=" + dir.path() +
                  "\nFile=KZyymmdd.LOG\nBack=KZmmddhh.Bff\nFlag=2\n"
                  "[DefOld]\nPath=" +
                  dir.path() + "\n[DefWok]\nPath=" + dir.path() +
                  "\n[Count]\nMal=1\nMsg=2\nOth=1\n"));
    dir.Write("ZVWORD.INI",
              Dos("[Mail]\nTTL1=" + Sjis("受信メール") +
                  "\nKEY1=" + Sjis("発信者：") +
                  "\nFIL1=MAILyymm.ADD\nFLG1=ADD\n"
                  "[Message]\nSEQ1=0001\nTTL1=" +
                  Sjis("山田さん") +
                  "\nKEY1=HGB\nFIL1=MSGyymm.ADD\nFLG1=ADD\n"
                  "[Other]\nSEQ1=0001\nTTL1=" +
                  Sjis("お知らせ") + "\nKEY1=X\nFIL1=OTHyymm.ADD\nFLG1=ADD\n"));
    // Mail of today (06/12) and of yesterday; #1 is also in #12's line.
    dir.Write("MAIL9506.ADD",
              Dos(Header("Mail", "06/11/95") + "#12 95/06/11\nx\n" +
                  Sjis("発信者：") + "TARO\n" + Sjis("文書名：") +
                  Sjis("昨日") + "\nold body\n" + Header("Mail", "06/12/95") +
                  "#1 95/06/12\nx\n" + Sjis("発信者：") + "JIRO\n" +
                  Sjis("文書名：") + Sjis("今日") + "\nnew body\n"));
  }

  TempDir dir;
};

TEST_F(BrowseCli, EntriesInListOrder) {
  const CliResult r = RunCli(dir, "entries");
  EXPECT_EQ(r.status, 0) << r.err;
  // Board entry 2 is not in the keyword file: an empty title.
  EXPECT_EQ(r.out,
            "ﾒｰﾙ\t1:\t受信メール\nﾒｯｾｰｼﾞ\t1:\t山田さん\nﾒｯｾｰｼﾞ\t2:\t\n"
            "ﾌﾘｰ\t1:\tお知らせ\n");
  const CliResult raw = RunCli(dir, "entries --raw");
  EXPECT_EQ(raw.out.substr(0, 9), Sjis("ﾒｰﾙ\t1:\t受"));
}

TEST_F(BrowseCli, TitlesExtractedAndAccumulated) {
  const CliResult today =
      RunCli(dir, std::string("titles ") + kNow + " mail 1");
  EXPECT_EQ(today.status, 0) << today.err;
  EXPECT_EQ(today.out, "受信メール　【抽出】\n#1\tJIRO\t今日\n");

  const CliResult month =
      RunCli(dir, std::string("titles --accumulated ") + kNow + " mail 1");
  EXPECT_EQ(month.out,
            "受信メール　【累積】\n#12\tTARO\t昨日\n#1\tJIRO\t今日\n");

  // Another month's base date names a file that is not there.
  const CliResult other =
      RunCli(dir, std::string("titles --accumulated --base-date 07/01/95 ") +
                      kNow + " mail 1");
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.out, "受信メール　【累積】\n");

  const CliResult raw =
      RunCli(dir, std::string("titles --raw ") + kNow + " mail 1");
  EXPECT_EQ(raw.out, Sjis("受信メール　【抽出】\n#1\tJIRO\t今日\n"));

  const CliResult board =
      RunCli(dir, std::string("titles ") + kNow + " board 1");
  EXPECT_EQ(board.status, 0);
  EXPECT_EQ(board.out, "メッセージ：山田さん　【抽出】\n");
}

TEST_F(BrowseCli, ShowPrintsTheDisplayAndWritesNoFile) {
  const CliResult r =
      RunCli(dir, std::string("show --accumulated ") + kNow + " mail 1 1");
  EXPECT_EQ(r.status, 0) << r.err;
  // Key #1 is the whole number: #12 is not shown.
  EXPECT_EQ(r.out, "#1 95/06/12\nx\n発信者：JIRO\n文書名：今日\nnew body\n");
  EXPECT_FALSE(dir.Exists("DISPLAY.TMP"));

  const CliResult raw =
      RunCli(dir, std::string("show --raw ") + kNow + " mail 1 '#12'");
  // The display takes any header's message, as the desktop's does.
  EXPECT_EQ(raw.out, Dos("#12 95/06/11\nx\n" + Sjis("発信者：") + "TARO\n" +
                         Sjis("文書名：") + Sjis("昨日") + "\nold body\n"));
  const CliResult none =
      RunCli(dir, std::string("show --raw ") + kNow + " mail 1 123");
  // A key no message has is said, not printed as an empty success.
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no message #123"), std::string::npos) << none.err;
}

TEST_F(BrowseCli, TitleFieldsKeepTheirColumnsAndTheirKeys) {
  // "#7" has neither blank nor "/": its token ends at the line end. "#8"
  // is followed by a TAB, which never joins the token; a TAB inside the
  // "(" word or the title is shown as a blank.
  dir.Write(
      "OTH9506.ADD",
      Dos(Header("Other", "06/12/95") + "#7\n" + Sjis("★タイトル") + "(W)\n" +
          Sjis("件名") + "\n" + Header("Other", "06/12/95") + "#8\tHGB01234\n" +
          Sjis("★タイトル") + "(X\tY)\n" + "a\tb\n" + "body\n"));
  const CliResult r = RunCli(dir, std::string("titles ") + kNow + " other 1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "任意指定：お知らせ　【抽出】\n#7\tW\t件名\n#8\tX Y\ta b\n");
  const CliResult raw =
      RunCli(dir, std::string("titles --raw ") + kNow + " other 1");
  EXPECT_EQ(raw.out,
            Sjis("任意指定：お知らせ　【抽出】\n#7\tW\t件名\n#8\tX Y\ta b\n"));
  // The first column is the key that "表示" and show use.
  const CliResult show =
      RunCli(dir, std::string("show ") + kNow + " other 1 7");
  EXPECT_EQ(show.out, "#7\n★タイトル(W)\n件名\n");
  const CliResult tab = RunCli(dir, std::string("show ") + kNow + " other 1 8");
  EXPECT_EQ(tab.status, 0) << tab.err;
  EXPECT_EQ(tab.out, "#8\tHGB01234\n★タイトル(X\tY)\na\tb\nbody\n");
}

// A look at a directory without settings wrote ZVFILE.INI and
// ZVLOCK.LCK there, making it a workspace.
TEST(BrowseCliWithoutSettings, WritesNothingAndSaysSo) {
  TempDir empty;
  struct Case {
    const char* args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"entries", 0, "ﾒｰﾙ\t1:\t\n"},
      {"titles mail 1", 1, ""},
      {"show mail 1 1", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult r = RunCli(empty, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(r.err.starts_with(
        "zorvik-cli " +
        std::string(c.args).substr(0, std::string(c.args).find(' ')) +
        ": no settings in " + empty.File("ZVFILE.INI") +
        ": nothing is set up here\n"))
        << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
  }
}

TEST_F(BrowseCli, ErrorsAndUsage) {
  struct Case {
    const char* args;
    int status;
  };
  const Case cases[] = {
      {"titles mail 9", 1},   // no such entry
      {"titles board 2", 1},  // counted, but not in the file
      {"show board 1 5", 1},  // the file of today is not there
      {"titles", 2},
      {"titles fish 1", 2},
      {"titles mail 0", 2},
      {"titles mail 1 --now 13/01/95", 2},
      {"titles --base-date 6/1/95 mail 1", 2},
      {"show mail 1", 2},
      {"entries --bogus", 2},
      {"entries extra", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_FALSE(r.err.empty());
    if (c.status == 1) {
      EXPECT_TRUE(r.out.empty());
    }
  }
}

// A sender line of the log carried ESC ] 0 ; ... BEL (retitles the
// window) and ESC [ 2 J (clears the screen) to the terminal as they were.
TEST_F(BrowseCli, ControlBytesOfTheTextsPrintAsReplacementCharacters) {
  const std::string hostile = "\x1B]0;owned\x07\x1B[2J";
  const std::string shown = "\xEF\xBF\xBD]0;owned\xEF\xBF\xBD\xEF\xBF\xBD[2J";
  dir.Write("MAIL9506.ADD",
            Dos(Header("Mail", "06/12/95") + "#3 95/06/12\nx\n" +
                Sjis("発信者：") + "TARO" + hostile + "\n" + Sjis("文書名：") +
                "t\rx\nbody" + hostile + "\n"));
  dir.Write("ZVWORD.INI",
            Dos("[Mail]\nTTL1=m" + hostile + "\nKEY1=" + Sjis("発信者：") +
                "\nFIL1=MAILyymm.ADD\nFLG1=ADD\n"));
  const struct {
    std::string args;
    std::string expected;
  } cases[] = {
      {"entries",
       "ﾒｰﾙ\t1:\tm" + shown + "\nﾒｯｾｰｼﾞ\t1:\t\nﾒｯｾｰｼﾞ\t2:\t\nﾌﾘｰ\t1:\t\n"},
      {std::string("titles ") + kNow + " mail 1",
       "m" + shown + "　【抽出】\n#3\tTARO" + shown + "\tt\xEF\xBF\xBDx\n"},
      {std::string("show ") + kNow + " mail 1 3",
       "#3 95/06/12\nx\n発信者：TARO" + shown +
           "\n文書名：t\xEF\xBF\xBDx\nbody" + shown + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
    // --raw hands the bytes over unchanged.
    const CliResult raw = RunCli(dir, c.args + " --raw");
    EXPECT_NE(raw.out.find(hostile), std::string::npos) << raw.out;
  }
}

// Standard output that takes nothing (a full disk): the listing did not
// reach the user, so it is no success.
TEST_F(BrowseCli, OutputThatCannotBeWrittenIsAFailure) {
  const std::string commands[] = {
      "entries",
      std::string("titles --accumulated ") + kNow + " mail 1",
      std::string("show --accumulated ") + kNow + " mail 1 1",
  };
  for (const std::string& args : commands) {
    SCOPED_TRACE(args);
    // The same command to a file shows what would have been written.
    ASSERT_EQ(RunCli(dir, args).status, 0);
    const CliResult full = test::RunCliToFullDisk(dir, args);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write"), std::string::npos);
  }
}

}  // namespace
}  // namespace zv
