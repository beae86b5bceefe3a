#include <cstdio>

#include "cli/cli_commands.h"

namespace zv::cli {

namespace {
int NotYet(const char* name) {
  std::fprintf(stderr, "zorvik-cli: %s is not built yet\n", name);
  return 1;
}
}  // namespace

int RunEntriesCommand(const Args&) { return NotYet("entries"); }
int RunTitlesCommand(const Args&) { return NotYet("titles"); }
int RunShowCommand(const Args&) { return NotYet("show"); }

}  // namespace zv::cli
