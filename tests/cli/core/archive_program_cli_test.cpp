// zorvik-cli hands export and search to the archive program, found from
// its own file: in the libexec folder of an installed tree first, then
// beside it. Each case lays out a copy of zorvik-cli in bin/ of a folder
// of its own, with or without the program (the built one, or a script
// that shows what it was given), and runs it there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/archive_program.h"
#include "support/core/cli_runner.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Shows its arguments on standard output and ends with a status of its
// own, which zorvik-cli must give back unchanged.
constexpr const char* kEchoProgram = "#!/bin/sh\necho \"$@\"\nexit 7\n";

void PutProgram(const std::string& path, const char* script) {
  fs::create_directories(fs::path(path).parent_path());
  if (script == nullptr) {
    fs::copy_file(ZORVIK_ARCHIVE_PROGRAM_PATH, path);
    return;
  }
  test::TempDir scratch;
  scratch.Write("p", script);
  fs::copy_file(scratch.File("p"), path);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
}

std::string Missing(const std::string& path, const char* reason) {
  return path + " (" + reason + ")";
}

std::string CannotStart(const char* command, const std::string& tried) {
  return std::string("zorvik-cli ") + command +
         ": the program of export and search, zorvik-cli-archive, cannot be "
         "started; tried " +
         tried + ". Reinstall ZORVIK: it is installed with zorvik-cli.\n";
}

TEST(ArchiveProgram, FoundFromZorvikCliOwnFileOnly) {
  constexpr const char* kAbsent = "No such file or directory";
  const std::string built_help =
      test::RunCliInDirectory("/", "search --help", "", "").out;
  ASSERT_NE(built_help.find("usage: zorvik-cli search"), std::string::npos);
  const struct {
    const char* name;
    bool installed;    // the echo program in the libexec folder
    bool open_folder;  // ... which everyone may write to
    bool beside;       // the built archive program beside zorvik-cli
    bool path_decoy;   // the echo program on PATH, by the program's name
    const char* args;
    int status;
    const char* out;  // null: the built program's search --help
    const char* err;  // null: none; "" the box, see below
  } cases[] = {
      {"alone", false, false, false, false, "export --help", 1, "", ""},
      // search's status of trouble, never its "no match"
      {"alone", false, false, false, false, "search --help", 2, "", ""},
      {"moved build tree", false, false, true, false, "search --help", 0,
       nullptr, nullptr},
      // the installed place first, with the arguments as given
      {"installed", true, false, true, false, "search --exact 'a  b' -- -x", 7,
       "search --exact a  b -- -x\n", nullptr},
      {"open folder", true, true, false, false, "search x", 2, "", ""},
      {"PATH", false, false, false, true, "export --format mbox m", 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.args);
    test::TempDir root;
    const std::string cli = root.File("bin/zorvik-cli");
    fs::create_directories(root.File("bin"));
    fs::copy_file(ZORVIK_CLI_PATH, cli);
    const std::vector<std::string> places = cli::ArchiveProgramPaths(cli);
    ASSERT_EQ(places.size(), 2u);
    ASSERT_EQ(places[1], root.File("bin/zorvik-cli-archive"));
    if (c.installed) PutProgram(places[0], kEchoProgram);
    if (c.open_folder) {
      fs::permissions(fs::path(places[0]).parent_path(),
                      fs::perms::others_write, fs::perm_options::add);
    }
    if (c.beside) PutProgram(places[1], nullptr);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    if (c.path_decoy) {
      PutProgram(root.File("path/zorvik-cli-archive"), kEchoProgram);
      ::setenv("PATH", (root.File("path") + ":" + path).c_str(), 1);
    }
    const auto r =
        test::RunProgramInDirectory(cli, root.path(), c.args, "", "");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out ? c.out : built_help);
    if (c.err == nullptr) {
      EXPECT_EQ(r.err, "");
      continue;
    }
    const std::string first =
        c.installed ? Missing(places[0], "another user could have put it there")
                    : Missing(places[0], kAbsent);
    const std::string command = std::string(c.args).substr(0, 6);
    EXPECT_EQ(r.err, CannotStart(command.c_str(),
                                 first + ", " + Missing(places[1], kAbsent)));
  }
}

}  // namespace
}  // namespace zv
