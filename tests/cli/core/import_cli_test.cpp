// zorvik-cli import, run as the built program in a workspace of its own,
// against the same logs run one by one through zorvik-cli extract.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/workspace_lock.h"
#include "resources/core/sjis_texts.h"
#include "support/core/capture_logs.h"
#include "support/core/cli_runner.h"
#include "support/core/temp_dir.h"

namespace zv::cli {
namespace {

using test::CliResult;
using test::Dos;
using test::Sjis;
using test::TempDir;

const std::string& kPrompt = test::kPromptLine;

std::string Mail(int number) { return test::MailDisplay(number); }
std::string Board(int number) { return test::BoardMessage(number); }

// A workspace: ZVFILE.INI (after-run handling `flag`; accumulation files
// in "acc"), ZVWORD.INI with one mail and one board entry.
void WriteWorkspace(const TempDir& dir, const std::string& flag) {
  std::filesystem::create_directory(dir.File("acc"));
  dir.Write("ZVFILE.INI",
            Dos("[DefLog]\nPath=" + dir.path() +
                "\nFile=KZyymmdd.LOG\nBack=KZmmddhh.Bff\nFlag=" + flag +
                "\n[DefOld]\nPath=" + dir.File("acc") + "\n[DefWok]\nPath=" +
                dir.path() + "\n[Count]\nMal=1\nMsg=1\nOth=0\n"));
  dir.Write(
      "ZVWORD.INI",
      Dos("[Mail]\nTTL1=" + Sjis("受信メール") +
          "\nKEY1=" + std::string(sjis::kSenderMark) +
          "\nFIL1=MAILyymm.ADD\nFLG1=ADD\n"
          "[Message]\nSEQ1=0001\nTTL1=" +
          Sjis("山田さん") + "\nKEY1=HGB01234\nFIL1=MSG0yymm.ADD\nFLG1=ADD\n"));
}

// Three months of logs; some messages are read again on a later day.
const std::map<std::string, std::string>& ArchiveLogs() {
  static const std::map<std::string, std::string> logs = {
      {"KZ920301.LOG", Mail(101) + Board(5001) + Board(5002) + kPrompt},
      {"kz920315.log",
       Mail(101) + Mail(102) + Board(5002) + Board(5003) + kPrompt},
      {"KZ920402.LOG", Mail(102) + Mail(103) + Board(5003) + kPrompt},
      {"KZ920510.LOG", Mail(104) + Board(5004) + Board(5005) + kPrompt},
  };
  return logs;
}

class ImportCli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWorkspace(ws, "1");
    std::filesystem::create_directory(ws.File("arc"));
    std::filesystem::create_directory(ws.File("arc/old"));
    for (const auto& [name, bytes] : ArchiveLogs())
      ws.Write("arc/" + name, bytes);
    ws.Write("arc/notes.txt", "not a log");
    ws.Write("arc/old/KZ920101.LOG", Mail(100));  // sub-folders stay out
  }

  CliResult Import(const std::string& args) {
    return test::RunCli(ws, "import " + args);
  }

  std::string Acc(const std::string& name) { return ws.Read("acc/" + name); }

  // An output line: its fields, then the accumulation file MONTH.ADD.
  std::string Line(const std::string& fields, const std::string& month) {
    return fields + "\t" + ws.File("acc/" + month + ".ADD") + "\n";
  }

  TempDir ws;
};

const char* const kAccumulationFiles[] = {"MAIL9203.ADD", "MAIL9204.ADD",
                                          "MAIL9205.ADD", "MSG09203.ADD",
                                          "MSG09204.ADD", "MSG09205.ADD"};

TEST_F(ImportCli, StoresWhatDatedExtractRunsStoreAndLeavesTheLogsAlone) {
  const CliResult r = Import("arc");
  EXPECT_EQ(r.status, 4) << r.err;  // notes.txt was skipped
  EXPECT_EQ(r.err, "skipped: arc/notes.txt (not a capture log name)\n");

  // The same logs, one extract run each, in another workspace.
  TempDir other;
  WriteWorkspace(other, "2");
  const char* const order[][2] = {{"KZ920301.LOG", "03/01/92"},
                                  {"kz920315.log", "03/15/92"},
                                  {"KZ920402.LOG", "04/02/92"},
                                  {"KZ920510.LOG", "05/10/92"}};
  for (const auto& [name, date] : order) {
    other.Write(name, ArchiveLogs().at(name));
    const CliResult e =
        test::RunCli(other, std::string("extract --yes --log ") + name +
                                " --now '" + date + " 00:00:00'");
    ASSERT_EQ(e.status, 0) << e.err;
  }
  for (const char* file : kAccumulationFiles) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Acc(file).empty());
    EXPECT_EQ(Acc(file), other.Read(std::string("acc/") + file));
  }
  // Dated by the log: the header carries the log's date.
  EXPECT_NE(Acc("MSG09203.ADD").find("---<<Message03/15/92>>"),
            std::string::npos);

  // Oldest first, one line per scan, then the summary.
  EXPECT_EQ(
      r.out,
      Line("arc/KZ920301.LOG\tmail\t1\t受信メール\t1\t0", "MAIL9203") +
          Line("arc/KZ920301.LOG\tboard\t1\t山田さん\t2\t0", "MSG09203") +
          Line("arc/kz920315.log\tmail\t1\t受信メール\t1\t1", "MAIL9203") +
          Line("arc/kz920315.log\tboard\t1\t山田さん\t1\t1", "MSG09203") +
          Line("arc/KZ920402.LOG\tmail\t1\t受信メール\t2\t0", "MAIL9204") +
          Line("arc/KZ920402.LOG\tboard\t1\t山田さん\t1\t0", "MSG09204") +
          Line("arc/KZ920510.LOG\tmail\t1\t受信メール\t1\t0", "MAIL9205") +
          Line("arc/KZ920510.LOG\tboard\t1\t山田さん\t2\t0", "MSG09205") +
          "total\t4\t11\t2\t1\n");

  // No log renamed, deleted or changed, although Flag says rename.
  for (const auto& [name, bytes] : ArchiveLogs())
    EXPECT_EQ(ws.Read("arc/" + name), bytes) << name;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ws.File("arc")),
                          std::filesystem::directory_iterator()),
            6);
  EXPECT_FALSE(ws.Exists("acc/MAIL9201.ADD"));
}

TEST_F(ImportCli, SecondImportAddsNothing) {
  ASSERT_EQ(Import("arc/").status, 4);
  std::map<std::string, std::string> before;
  for (const char* file : kAccumulationFiles) before[file] = Acc(file);
  const CliResult r = Import("arc/");
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.out.find("\ntotal\t4\t0\t13\t1\n"), std::string::npos) << r.out;
  for (const char* file : kAccumulationFiles)
    EXPECT_EQ(Acc(file), before[file]) << file;
}

TEST_F(ImportCli, DryRunListsLogsDatesAndFilesAndWritesNothing) {
  const CliResult r =
      Import("--dry-run --from 920315 --to 920402 arc arc/KZ920402.LOG");
  EXPECT_EQ(r.status, 4);
  // KZ920402.LOG named twice is one log.
  EXPECT_EQ(
      r.out,
      Line("arc/kz920315.log\t03/15/92\tmail\t1\t受信メール", "MAIL9203") +
          Line("arc/kz920315.log\t03/15/92\tboard\t1\t山田さん", "MSG09203") +
          Line("arc/KZ920402.LOG\t04/02/92\tmail\t1\t受信メール", "MAIL9204") +
          Line("arc/KZ920402.LOG\t04/02/92\tboard\t1\t山田さん", "MSG09204"));
  EXPECT_TRUE(std::filesystem::is_empty(ws.File("acc")));
  EXPECT_FALSE(ws.Exists("MAIL.IDX"));

  // A dry run in a workspace without settings writes none either.
  TempDir bare;
  const CliResult first =
      test::RunCli(bare, "import --dry-run " + ws.File("arc"));
  EXPECT_EQ(first.status, 1);
  EXPECT_NE(first.err.find("キーワードエラー"), std::string::npos) << first.err;
  EXPECT_TRUE(std::filesystem::is_empty(bare.path()));
}

TEST_F(ImportCli, UnreadableLogsAreNamedAndPassedOver) {
  // A FIFO with a log's name is never opened to wait for a writer.
  ASSERT_EQ(::mkfifo(ws.File("arc/KZ920320.LOG").c_str(), 0600), 0);
  const CliResult r = Import("arc arc/KZ920399.LOG");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err,
            "skipped: arc/KZ920320.LOG (cannot be read)\n"
            "skipped: arc/KZ920399.LOG (not found)\n"
            "skipped: arc/notes.txt (not a capture log name)\n");
  EXPECT_NE(r.out.find("\ntotal\t4\t11\t2\t3\n"), std::string::npos) << r.out;
}

TEST_F(ImportCli, LogsAtAnyPathLength) {
  const std::string deep = "arc/" + std::string(80, 'd');
  std::filesystem::create_directory(ws.File(deep));
  ws.Write(deep + "/KZ920301.LOG", ArchiveLogs().at("KZ920301.LOG"));
  const CliResult r = Import(deep);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\ntotal\t1\t3\t0\t0\n"), std::string::npos) << r.out;
}

TEST_F(ImportCli, AFailedScanStopsTheImportAndKeepsTheLogsBeforeIt) {
  std::filesystem::create_directory(ws.File("acc/MSG09204.ADD"));
  const CliResult r = Import("arc");
  EXPECT_EQ(r.status, 1);
  // The scan's own box (a directory is no accumulation file it can read).
  EXPECT_NE(r.err.find("\n抽出エラー: "), std::string::npos) << r.err;
  EXPECT_TRUE(ws.Exists("acc/MAIL9204.ADD"));  // the log's scan before it
  EXPECT_FALSE(ws.Exists("acc/MAIL9205.ADD"));
  EXPECT_NE(r.out.find("\ntotal\t2\t"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("KZ920402.LOG\tboard"), std::string::npos);
}

TEST_F(ImportCli, ChecksStopBeforeAnyScan) {
  // No keyword entries.
  ws.Write("ZVFILE.INI",
           Dos("[DefLog]\nPath=" + ws.path() +
               "\nFile=KZyymmdd.LOG\nFlag=1\n[Count]\nMal=0\nMsg=0\nOth=0\n"));
  CliResult r = Import("arc");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("キーワードエラー: 抽出キーワードが指定されていません"),
            std::string::npos)
      << r.err;
  // A log name template without a date.
  ws.Write("ZVFILE.INI",
           Dos("[DefLog]\nPath=" + ws.path() +
               "\nFile=KZyymm.LOG\nFlag=1\n[Count]\nMal=1\nMsg=0\nOth=0\n"));
  r = Import("arc");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "取込エラー: ログファイル名に日付(yymmdd)がありません KZyymm.LOG\n");
  EXPECT_TRUE(std::filesystem::is_empty(ws.File("acc")));
}

TEST_F(ImportCli, AnotherRunInTheWorkspaceStopsTheImport) {
  WorkspaceLock lock;  // this test process is the other run
  ASSERT_TRUE(lock.TryAcquire(ws.path()));
  const CliResult r = Import("arc");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("抽出エラー: ほかの抽出処理が実行中です\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(ws.File("acc")));
  lock.Release();
  EXPECT_EQ(Import("arc").status, 4);
}

TEST_F(ImportCli, UsageAndHelp) {
  for (const char* args : {"", "--from", "--from 9203", "--to 921301 arc",
                           "--from 920401 --to "
                           "920301 arc",
                           "--frobnicate arc", "--dry-run=yes arc"}) {
    SCOPED_TRACE(args);
    const CliResult r = Import(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: zorvik-cli import"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::is_empty(ws.File("acc")));
  const CliResult help = Import("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: zorvik-cli import", 0), 0u);
  for (const char* part : {"--dry-run", "--from", "--to", "Exit status: 0",
                           "4 imported", "Ctrl-C", "KZyymmdd.LOG"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// Ctrl-C while the import runs: the scan under way ends, no later scan
// starts, and what the import stored is what an import of the logs it
// reported stores.
TEST_F(ImportCli, CtrlCStopsAtTheNextScanBoundary) {
  // Logs large enough that the import is still busy when the signal
  // comes: many messages each, one log a day.
  std::filesystem::remove_all(ws.File("arc"));
  std::filesystem::create_directory(ws.File("arc"));
  for (int day = 1; day <= 28; ++day) {
    std::string log;
    for (int n = 0; n < 4000; ++n) log += Board(100000 + day * 5000 + n);
    char name[32];
    std::snprintf(name, sizeof name, "KZ9203%02d.LOG", day);
    ws.Write(std::string("arc/") + name, log + kPrompt);
  }
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(out[0]);
    if (::chdir(ws.path().c_str()) != 0) ::_exit(127);
    ::execl(ZORVIK_CLI_PATH, ZORVIK_CLI_PATH, "import", "arc",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string got;
  char buffer[4096];
  // The first scan's line: the import runs.
  while (got.find('\n') == std::string::npos) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::kill(child, SIGINT);
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the process mid-scan";
  EXPECT_EQ(WEXITSTATUS(status), 1);

  // The logs it reported, and the total it gave.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < got.size();) {
    const std::size_t end = got.find('\n', at);
    lines.push_back(got.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(lines.back().rfind("total\t", 0), 0u) << got;
  const std::size_t reported_logs = (lines.size() - 1) / 2;
  ASSERT_LT(reported_logs, 28u) << "finished before the signal came";

  // An import of just those logs gives the same files, byte for byte.
  TempDir other;
  WriteWorkspace(other, "1");
  std::filesystem::create_directory(other.File("arc"));
  for (std::size_t i = 0; i < reported_logs; ++i) {
    const std::string log = lines[2 * i].substr(0, lines[2 * i].find('\t'));
    std::filesystem::copy_file(ws.File(log), other.File(log));
  }
  // A log stopped between its two scans ran its mail scan only, so its
  // board scan added nothing: the board file is that of the whole logs.
  if ((lines.size() - 1) % 2 == 1) {
    const std::string& last = lines[lines.size() - 2];
    EXPECT_NE(last.find("\tmail\t"), std::string::npos);
  }
  ASSERT_LE(test::RunCli(other, "import arc").status, 4);
  EXPECT_EQ(Acc("MSG09203.ADD"), other.Read("acc/MSG09203.ADD"));
}

}  // namespace
}  // namespace zv::cli
