#include <cstdio>

#include "cli/cli_commands.h"

namespace zv::cli {

int RunExtractCommand(const Args&) {
  std::fputs("zorvik-cli: extract is not built yet\n", stderr);
  return 1;
}

}  // namespace zv::cli
