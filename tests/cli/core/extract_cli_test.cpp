// zorvik-cli extract, run as the built program in a directory of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/sjis_text.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/date_templates.h"
#include "support/core/cli_runner.h"
#include "support/core/temp_dir.h"

namespace zv::cli {
namespace {

using test::TempDir;

using test::CliResult;
using test::Dos;
using test::Sjis;

// Runs "zorvik-cli extract ARGS" in dir with standard input from a file
// (never a terminal).
CliResult RunExtract(const TempDir& dir, const std::string& args,
                     const std::string& input = "") {
  return test::RunCli(dir, "extract " + args, input);
}

const std::string kPrompt = std::string(sjis::kPromptCommand) + "\r\n";

// One mail and one board message.
std::string SampleLog() {
  return kPrompt + "#7/7 mail\r\ndate\r\n" + std::string(sjis::kSenderMark) +
         "HGB01234\r\nbody\r\n" + kPrompt +
         "#120 HGB01234 board\r\nboard body\r\n" + kPrompt;
}

class ExtractCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    WriteSettings("1", "1", "1", "0");
    dir.Write("ZVWORD.INI",
              Dos("[Mail]\nTTL1=" + Sjis("受信メール") +
                  "\nKEY1=" + std::string(sjis::kSenderMark) +
                  "\nFIL1=MAILyymm.ADD\nFLG1=ADD\n"
                  "[Message]\nSEQ1=0001\nTTL1=" +
                  Sjis("山田さん") +
                  "\nKEY1=HGB01234\nFIL1=MSG0yymm.ADD\nFLG1=ADD\n"));
    dir.Write("KZ950612.LOG", SampleLog());
  }

  void WriteSettings(const std::string& flag, const std::string& mal,
                     const std::string& msg, const std::string& oth) {
    dir.Write("ZVFILE.INI",
              Dos("[DefLog]\nPath=" + dir.path() +
                  "\nFile=KZyymmdd.LOG\nBack=KZmmddhh.Bff\nFlag=" + flag +
                  "\n[DefOld]\nPath=" + dir.path() +
                  "\n[DefWok]\nPath=" + dir.path() + "\n[Count]\nMal=" + mal +
                  "\nMsg=" + msg + "\nOth=" + oth + "\n"));
  }

  TempDir dir;
};

constexpr const char* kNow = "--now '06/12/95 14:30:05'";

TEST_F(ExtractCli, RunsRenamesAndReportsEachScan) {
  const CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "mail\t1\t受信メール\t1\t0\t" + dir.File("MAIL9506.ADD") +
                       "\nboard\t1\t山田さん\t1\t0\t" +
                       dir.File("MSG09506.ADD") + "\n");
  EXPECT_EQ(r.err,
            "実行確認: 抽出処理を開始します\n"
            "実行確認: 　　抽出処理を終了しました "
            "バックアップファイルに変名します\n");
  EXPECT_EQ(dir.Read("KZ061214.B30"), SampleLog());
  EXPECT_FALSE(dir.Exists("KZ950612.LOG"));
  EXPECT_TRUE(dir.Exists("MSG.IDX")) << "work files are left in place";
}

TEST_F(ExtractCli, SecondRunAddsNothingAndCountsTheSkipped) {
  WriteSettings("2", "1", "1", "0");
  ASSERT_EQ(RunExtract(dir, std::string(kNow) + " --yes").status, 0);
  const std::string mail = dir.Read("MAIL9506.ADD");
  const CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "mail\t1\t受信メール\t0\t1\t" + dir.File("MAIL9506.ADD") +
                       "\nboard\t1\t山田さん\t0\t1\t" +
                       dir.File("MSG09506.ADD") + "\n");
  EXPECT_EQ(r.err.substr(r.err.find('\n') + 1),
            "実行確認: 抽出処理を終了しました\n");
  EXPECT_EQ(dir.Read("MAIL9506.ADD"), mail);
}

TEST_F(ExtractCli, WithoutYesAndNoTerminalTheQuestionIsCancelled) {
  const CliResult r = RunExtract(dir, kNow, "yes\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "実行確認: 抽出処理を開始します\n");
  EXPECT_FALSE(dir.Exists("MAIL9506.ADD"));
}

TEST_F(ExtractCli, DeclinedOrFailedAfterRunHandlingExitsThree) {
  dir.Write("KZ061214.B30", "earlier backup");
  const CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("バックアップエラー: ファイル名を変更できません\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(dir.Read("KZ061214.B30"), "earlier backup");
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
}

TEST_F(ExtractCli, AbsentEntriesAreReportedAndSkipped) {
  WriteSettings("2", "1", "3", "1");
  const CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find("\nboard\t2\tabsent\nboard\t3\tabsent\nother\t1\tabsent\n"),
      std::string::npos)
      << r.out;
}

TEST_F(ExtractCli, LogOptionTakesARelativePathFromTheCurrentDirectory) {
  std::filesystem::create_directory(dir.File("in"));
  dir.Write("in/OLD.LOG", SampleLog());
  std::filesystem::remove(dir.File("KZ950612.LOG"));
  WriteSettings("3", "1", "0", "0");
  const CliResult r =
      RunExtract(dir, std::string(kNow) + " --yes --log in/OLD.LOG");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 5), "mail\t");
  EXPECT_FALSE(dir.Exists("in/OLD.LOG"));  // deleted after the run
}

TEST_F(ExtractCli, ChecksStopTheRunWithExitOne) {
  // The selected capture log is not there.
  std::filesystem::remove(dir.File("KZ950612.LOG"));
  CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ZORVIK: ファイルが見つかりません " +
                       dir.File("KZ950612.LOG") + "\n");

  // A --log path longer than the system takes is refused before
  // anything runs.
  const std::string long_log = "/tmp/" + std::string(kMaxPath, 'x') + ".LOG";
  r = RunExtract(dir, std::string(kNow) + " --yes --log " + long_log);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ZORVIK: ログファイルのパス名が長すぎます " + long_log + "\n");

  // A failed scan gives no report line for itself; its box names the
  // file and why.
  dir.Write("KZ950612.LOG", SampleLog());
  std::filesystem::create_directory(dir.File("MSG09506.ADD"));
  r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("board"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("抽出エラー: 累積ファイルが開けません " +
                       dir.File("MSG09506.ADD") + " (Is a directory)\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
}

TEST_F(ExtractCli, ControlBytesOfATitleCannotBreakItsLine) {
  // A title with TAB, ESC and CR would have forged columns and lines.
  dir.Write("ZVWORD.INI",
            Dos("[Message]\nSEQ1=0001\nTTL1=a\tb\x1B[2J\rc\nKEY1=HGB01234"
                "\nFIL1=MSG0yymm.ADD\nFLG1=ADD\n"));
  WriteSettings("2", "0", "1", "0");
  const CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string r3 = "\xEF\xBF\xBD";
  EXPECT_EQ(r.out, "board\t1\ta" + r3 + "b" + r3 + "[2J" + r3 + "c\t1\t0\t" +
                       dir.File("MSG09506.ADD") + "\n");
}

// The lines of the run did not reach the caller: the run goes on to its
// end (a rerun would only skip what it stored), and the status says so.
TEST_F(ExtractCli, OutputThatCannotBeWrittenExitsOneAfterTheRun) {
  const CliResult r =
      test::RunCliToFullDisk(dir, "extract " + std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find("zorvik-cli extract: cannot write the standard output\n"),
      std::string::npos)
      << r.err;
  EXPECT_TRUE(dir.Exists("MAIL9506.ADD"));
  EXPECT_TRUE(dir.Exists("MSG09506.ADD"));
  EXPECT_TRUE(dir.Exists("KZ061214.B30"));  // renamed as the settings say
}

// A reader that has gone away (a closed pipe) is the same failure, not a
// signal that ends the run between two scans.
TEST_F(ExtractCli, AClosedPipeExitsOneAfterTheRun) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);  // nobody will ever read
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::execl(ZORVIK_CLI_PATH, ZORVIK_CLI_PATH, "extract", "--now",
            "06/12/95 14:30:05", "--yes", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(dir.Exists("MSG09506.ADD"));
  EXPECT_TRUE(dir.Exists("KZ061214.B30"));
}

// Run with its standard output closed, the program gave the number of
// that stream to the first file it opened, the lock file, and wrote its
// lines into it; an accumulation file could have been next.
TEST_F(ExtractCli, ClosedStandardStreamsNeverLeadOutputIntoAFile) {
  for (const char* closed : {">&-", "<&- >&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(closed);
    for (const char* name :
         {"MAIL9506.ADD", "MSG09506.ADD", "KZ061214.B30", "ZVLOCK.LCK"})
      std::filesystem::remove(dir.File(name));
    SetUp();
    const std::string command = "cd '" + dir.path() + "' && '" +
                                ZORVIK_CLI_PATH + "' extract " + kNow +
                                " --yes " + closed;
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);  // the lines were not written
    EXPECT_EQ(dir.Read("ZVLOCK.LCK"), "");
    EXPECT_EQ(dir.Read("MSG09506.ADD"),
              "---<<Message06/12/95>>--- Selecting Text "
              "---------------\r\n#120 HGB01234 board\r\nboard body\r\n");
    EXPECT_TRUE(dir.Exists("KZ061214.B30"));
  }
}

TEST_F(ExtractCli, FirstRunWritesTheSettingsFileAndFindsNoKeywords) {
  std::filesystem::remove(dir.File("ZVFILE.INI"));
  std::filesystem::remove(dir.File("ZVWORD.INI"));
  const CliResult r = RunExtract(dir, std::string(kNow) + " --yes");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "キーワードエラー: 抽出キーワードが指定されていません\n");
  EXPECT_TRUE(dir.Exists("ZVFILE.INI"));
  EXPECT_FALSE(dir.Exists("ZVWORD.INI"));
}

TEST_F(ExtractCli, BadUsageExitsTwo) {
  for (const char* args :
       {"--now", "--now '06/12/95'", "--now '1995-06-12 14:30:05'",
        "--now '06/12/95 14:30'", "--log", "--frobnicate", "extra"}) {
    SCOPED_TRACE(args);
    const CliResult r = RunExtract(dir, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: zorvik-cli extract"), std::string::npos);
  }
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  EXPECT_FALSE(dir.Exists("MAIL9506.ADD"));
  // A well-formed day the month lacks: the message says what is wrong.
  const CliResult day = RunExtract(dir, "--now '02/30/96 10:00:00'");
  EXPECT_EQ(day.status, 2);
  EXPECT_EQ(day.err.rfind("zorvik-cli extract: --now takes \"MM/DD/YY "
                          "HH:MM:SS\" of a day the month has, not '02/30/96 "
                          "10:00:00'\n",
                          0),
            0u)
      << day.err;
  const CliResult help = RunExtract(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: zorvik-cli extract", 0), 0u);
}

// The demo workspace of "make run" really stores messages of every entry.
TEST(DemoWorkspace, StoresMessagesOfEveryEntry) {
  TempDir parent;
  const std::string demo = parent.File("demo");
  const std::string make = std::string("sh '") + ZORVIK_SOURCE_DIR +
                           "/scripts/make-demo.sh' '" + demo + "' >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  TempDir io;
  const std::string run = "cd '" + demo + "' && '" + ZORVIK_CLI_PATH +
                          "' extract --yes </dev/null >'" + io.File("out") +
                          "' 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const std::string out = io.Read("out");
  // set, number, title, stored, skipped (#1204, read again after a
  // prompt, is held already).
  for (const char* line :
       {"mail\t1\t受信メール\t3\t0\t", "board\t1\t山田さんの発言\t2\t1\t",
        "board\t2\tオフ会の話題\t2\t1\t",
        "other\t1\t運営からのお知らせ\t1\t0\t"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

}  // namespace
}  // namespace zv::cli
