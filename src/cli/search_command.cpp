// zorvik-cli search (placeholder until the search core lands).
#include "cli/cli_commands.h"

namespace zv::cli {
int RunSearchCommand(const Args&) { return 2; }
}  // namespace zv::cli
