// From a folder of old logs to a Maildir with the built zorvik-cli, as a
// new user goes: init, entries add, import, export, in a folder of
// today's depth with Japanese in its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/core/capture_logs.h"
#include "support/core/cli_runner.h"
#include "support/core/temp_dir.h"

namespace zv::cli {
namespace {

using test::CliResult;
using test::RunCliInDirectory;
using test::TempDir;

using test::BoardMessage;
using test::kPromptLine;
using test::MailDisplay;

// A folder over 200 bytes deep, Japanese in every step.
std::string DeepFolder(const TempDir& dir) {
  std::string deep = dir.path();
  while (deep.size() <= 200) deep += "/パソコン通信のログ";
  std::filesystem::create_directories(deep);
  return deep;
}

std::size_t FilesIn(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    n += e.is_regular_file();
  return n;
}

TEST(WorkspaceCli, InitEntriesImportExportFromOldLogsToAMaildir) {
  TempDir dir;
  const std::string base = DeepFolder(dir);
  const std::string logs = base + "/古いログ";
  const std::string ws = base + "/作業";
  std::filesystem::create_directory(logs);
  // The two logs of the user, the same mail read on both days.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(logs + "/" + name, std::ios::binary) << bytes;
  };
  write("KZ950610.LOG", MailDisplay(1) + BoardMessage(11) + kPromptLine);
  write("KZ950611.LOG",
        MailDisplay(1) + MailDisplay(2) + BoardMessage(12) + kPromptLine);

  CliResult r =
      RunCliInDirectory(base, "init --logs '" + logs + "' '作業'", "", "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "made\t" + ws + "\nmade\t" + ws + "/archive\nmade\t" + ws +
                       "/work\nmade\t" + ws + "/ZVFILE.INI\nmade\t" + ws +
                       "/ZVWORD.INI\nnext\tcd '" + ws +
                       "' && zorvik-cli import '" + logs + "'\n");

  r = RunCliInDirectory(
      ws, "entries add board --title 山田さん --keyword HGB01234", "", "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "add\tboard\t1\t山田さん\n");

  r = RunCliInDirectory(ws, "import '" + logs + "'", "", "");
  ASSERT_EQ(r.status, 0) << r.err;
  // Two logs; mail 1, 2 and boards 11, 12 stored, mail 1 once skipped.
  EXPECT_NE(r.out.find("total\t2\t4\t1\t0\n"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(ws + "/archive/MAIL9506.ADD"));
  EXPECT_TRUE(std::filesystem::exists(ws + "/archive/MSG09506.ADD"));
  // "keep": the logs stay as they were.
  EXPECT_TRUE(std::filesystem::exists(logs + "/KZ950610.LOG"));
  EXPECT_TRUE(std::filesystem::exists(logs + "/KZ950611.LOG"));

  r = RunCliInDirectory(ws, "export --format maildir '" + ws + "/メール'", "",
                        "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 4), "4\t0\t");
  EXPECT_EQ(FilesIn(ws + "/メール/new") + FilesIn(ws + "/メール/cur"), 4u);
}

TEST(WorkspaceCli, InitNeverMakesAWorkspaceOverAnother) {
  TempDir dir;
  const std::string ws = DeepFolder(dir);
  ASSERT_EQ(RunCliInDirectory(ws, "init --after rename", "", "").status, 0);
  const std::string settings =
      dir.Read(ws.substr(dir.path().size() + 1) + "/ZVFILE.INI");
  EXPECT_NE(settings.find("Flag=1\r\n"), std::string::npos);
  EXPECT_NE(settings.find("Path=" + ws + "/archive\r\n"), std::string::npos);
  for (const char* args : {"init", "init --after delete ."}) {
    SCOPED_TRACE(args);
    const CliResult r = RunCliInDirectory(ws, args, "", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zorvik-cli init: " + ws + " is a workspace already (" +
                         ws + "/ZVFILE.INI is there); nothing was changed\n");
  }
  EXPECT_EQ(settings,
            dir.Read(ws.substr(dir.path().size() + 1) + "/ZVFILE.INI"));
  // A keyword file alone is a workspace too.
  std::filesystem::create_directory(ws + "/other");
  std::ofstream(ws + "/other/ZVWORD.INI") << "[Mail]\r\n";
  EXPECT_EQ(RunCliInDirectory(ws, "init other", "", "").status, 1);
  EXPECT_FALSE(std::filesystem::exists(ws + "/other/ZVFILE.INI"));
  const CliResult bad = RunCliInDirectory(ws, "init --after move x", "", "");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--after is keep, rename or delete, not 'move'"),
            std::string::npos);
}

}  // namespace
}  // namespace zv::cli
