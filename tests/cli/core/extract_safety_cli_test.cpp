// zorvik-cli extract as the built program against what may happen around
// a run: another run in the workspace, a run killed at any point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "resources/core/sjis_texts.h"
#include "support/core/child_process.h"
#include "support/core/cli_runner.h"
#include "support/core/temp_dir.h"

namespace zv::cli {
namespace {

using test::CliResult;
using test::Dos;
using test::TempDir;

const std::string kPrompt = std::string(sjis::kPromptCommand) + "\r\n";

// A workspace with one board entry and after-run handling "2" (keep).
void MakeWorkspace(const TempDir& dir, const std::string& log) {
  dir.Write("ZVFILE.INI",
            Dos("[DefLog]\nPath=" + dir.path() +
                "\nFile=KZyymmdd.LOG\nBack=KZmmddhh.Bff\nFlag=2\n[DefOld]\n"
                "Path=" +
                dir.path() + "\n[DefWok]\nPath=" + dir.path() +
                "\n[Count]\nMal=0\nMsg=1\nOth=0\n"));
  dir.Write("ZVWORD.INI",
            Dos("[Message]\nSEQ1=0001\nTTL1=Board\nKEY1=BOARDKEY\n"
                "FIL1=MSG1yymm.ADD\nFLG1=ADD\n"));
  dir.Write("KZ950612.LOG", log);
}

constexpr const char* kExtract = "extract --now '06/12/95 14:30:05' --yes";

TEST(ExtractSafetyCli, SecondRunInTheWorkspaceStopsWithExitOne) {
  TempDir dir;
  MakeWorkspace(dir, kPrompt + "#120 BOARDKEY\r\nbody\r\n" + kPrompt);
  const test::OtherLockHolder other(dir.path());
  ASSERT_TRUE(other.held());
  const CliResult r = test::RunCli(dir, kExtract);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "抽出エラー: ほかの抽出処理が実行中です\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(dir.Exists("MSG19506.ADD"));
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
}

// A current directory of any length is the workspace. The old limit of
// 47 bytes sent the settings loader to the home directory: a command run
// in a longer one read or wrote that workspace instead (import stored
// messages there).
TEST(ExtractSafetyCli, EveryCommandWorksInTheLongCurrentDirectory) {
  TempDir dir;
  std::string cwd = dir.path();
  for (int i = 0; i < 4; ++i) cwd += "/作業フォルダー-" + std::string(40, 'w');
  std::filesystem::create_directories(cwd);
  ASSERT_GT(cwd.size(), 200u);
  const std::string settings = cwd + "/ZVFILE.INI";
  for (const char* command : {"entries", "titles mail 1", "show mail 1 1",
                              "search x", "export --format mbox out.mbox"}) {
    SCOPED_TRACE(command);
    const CliResult r = test::RunCliInDirectory(cwd, command, "", "");
    EXPECT_NE(r.err.find("no settings in " + settings), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("longer than"), std::string::npos) << r.err;
  }
  // Those only read; an import and an extract set the workspace up where
  // they run, as the desktop program does on a first run.
  EXPECT_FALSE(std::filesystem::exists(settings));
  for (const char* command : {"import .", "extract --yes"}) {
    SCOPED_TRACE(command);
    std::filesystem::remove(settings);
    const CliResult r = test::RunCliInDirectory(cwd, command, "", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::exists(settings)) << r.err;
  }
}

// A current directory that cannot be read (removed under the command)
// is an error of every command, never a fall back to another one.
TEST(ExtractSafetyCli, EveryCommandStopsWhereTheCurrentDirectoryIsGone) {
  TempDir dir;
  const std::string gone = dir.File("gone");
  struct Case {
    const char* command;
    int status;
  };
  // search answers as grep does: 1 is "no match", trouble is 2.
  for (const auto& [command, status] :
       {Case{"init", 1}, Case{"init --logs logs /tmp/x", 1},
        Case{"extract --yes", 1}, Case{"import .", 1}, Case{"entries", 1},
        Case{"entries add board --title T --keyword K", 1},
        Case{"titles mail 1", 1}, Case{"search x", 2},
        Case{"export --format mbox out.mbox", 1}}) {
    SCOPED_TRACE(command);
    std::filesystem::create_directory(gone);
    const std::string line = "cd '" + gone + "' && rmdir '" + gone + "' && '" +
                             ZORVIK_CLI_PATH + "' " + command + " 2>'" +
                             dir.File("err") + "' </dev/null >/dev/null";
    const int raw = std::system(line.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, status);
    EXPECT_NE(dir.Read("err").find("the current directory cannot be read"),
              std::string::npos)
        << dir.Read("err");
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/x/ZVFILE.INI"));
}

TEST(ExtractSafetyCli, LogNamingAnOwnFileIsRefused) {
  TempDir dir;
  MakeWorkspace(dir, kPrompt);
  dir.Write("MSG19506.ADD", "stored\r\n");
  for (const char* name : {"ZVFILE.INI", "MSG19506.ADD", "./ZVWORD.INI"}) {
    SCOPED_TRACE(name);
    const CliResult r =
        test::RunCli(dir, std::string(kExtract) + " --log " + name);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ZORVIK: このファイルはログファイルとして使えません " +
                         dir.path() + "/" + name + "\n");
  }
  EXPECT_EQ(dir.Read("MSG19506.ADD"), "stored\r\n");
  EXPECT_TRUE(dir.Exists("ZVFILE.INI"));
}

// Ctrl-C during a run waited for every other scan of the run; it acts
// once the pass over the log that holds it back is over.
TEST(ExtractSafetyCli, ACtrlCStopsTheRunAfterThePassItCameIn) {
  TempDir dir;
  constexpr int kEntries = 4;
  std::string entries;
  for (int n = 1; n <= kEntries; ++n) {
    // The first three share a file: a pass each; the fourth goes with
    // the third.
    const std::string i = std::to_string(n);
    entries += "SEQ" + i + "=000" + i + "\nTTL" + i + "=Board\nKEY" + i +
               "=BOARDKEY\nFIL" + i + "=MSG" + (n < kEntries ? "1" : i) +
               "yymm.ADD\nFLG" + i + "=ADD\n";
  }
  // Passes long enough for the stop to come in while the second runs.
  std::string log;
  for (int n = 1; log.size() < 24u * 1000 * 1000; ++n)
    log += "#" + std::to_string(n) + " BOARDKEY title\r\n" +
           std::string(60, 'b') + "\r\n" + kPrompt;
  MakeWorkspace(dir, log);
  dir.Write("ZVWORD.INI", Dos("[Message]\n" + entries));
  const std::string settings = dir.Read("ZVFILE.INI");
  dir.Write("ZVFILE.INI", settings.substr(0, settings.find("Msg=")) + "Msg=" +
                              std::to_string(kEntries) + "\r\nOth=0\r\n");

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const std::string cli = ZORVIK_CLI_PATH;
  const std::string cwd = dir.path();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (::chdir(cwd.c_str()) != 0) ::_exit(120);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(null, 2);
    ::execl(cli.c_str(), cli.c_str(), "extract", "--now", "06/12/95 14:30:05",
            "--yes", static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::close(out[1]);
  std::string lines;
  char c = 0;
  while (lines.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1)
    lines += c;
  ::kill(pid, SIGINT);  // as Ctrl-C: the first scan is done
  while (::read(out[0], &c, 1) == 1) lines += c;
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  const auto scans = std::count(lines.begin(), lines.end(), '\n');
  EXPECT_GE(scans, 1);
  EXPECT_LT(scans, kEntries) << lines;
  // What was scanned is whole, the log kept, no journal left.
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
  EXPECT_FALSE(dir.Exists("MSG49506.ADD"));
}

}  // namespace
}  // namespace zv::cli
