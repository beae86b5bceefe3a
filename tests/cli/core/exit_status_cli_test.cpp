// The exit statuses of every zorvik-cli command, as the README and the
// man page give them, on the built program: one table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/core/archive_fixture.h"
#include "support/core/cli_runner.h"

namespace zv {
namespace {

TEST(ExitStatus, EveryCommandAsDocumented) {
  test::ArchiveWorkspace w;
  w.dir.Write("MAIL9506.ADD", test::StoredMail("06/12/95", "1", "GCA01234 山田",
                                               "例会", "本文の行\n"));
  std::filesystem::create_directory(w.dir.File("empty"));
  const struct {
    const char* args;
    bool full_disk;  // standard output to /dev/full
    int status;
  } cases[] = {
      {"--help", false, 0},
      {"--help", true, 1},
      {"no-such-command", false, 2},
      {"extract --help", false, 0},
      {"extract --help", true, 1},
      {"extract --bogus", false, 2},
      {"import --help", true, 1},
      {"import empty", false, 1},  // nothing to import: no success
      {"import", false, 2},
      {"init --help", true, 1},
      {"init", false, 1},  // a workspace there already
      {"init --after move", false, 2},
      {"init made", true, 1},  // made, but the lines did not get out
      {"init made", false, 1},
      {"entries --help", true, 1},
      {"entries", true, 1},
      {"entries add board --title T --keyword K", true, 1},
      {"entries add board --title T", false, 2},
      {"entries add other --title 'é' --keyword K", false, 2},
      {"entries remove other 9", false, 1},
      {"titles --help", true, 1},
      {"show --help", true, 1},
      {"search 例会", false, 0},
      {"search nowhere", false, 1},
      {"search 例会", true, 2},  // trouble, never "no match"
      {"search --help", true, 1},
      {"search", false, 2},
      {"search --file GONE.ADD x", false, 2},
      {"export --format mbox out.mbox", false, 0},
      {"export --format mbox out.mbox", false, 1},  // there already
      {"export --format mbox --append out.mbox", true, 1},
      {"export --help", true, 1},
      {"export out.mbox", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args) + (c.full_disk ? " >/dev/full" : ""));
    const test::CliResult r = c.full_disk
                                  ? test::RunCliToFullDisk(w.dir, c.args)
                                  : test::RunCli(w.dir, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
  }
}

}  // namespace
}  // namespace zv
