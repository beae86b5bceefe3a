// zorvik-cli: the core of the desktop program for scripts, cron and
// terminals. Runs in the current directory, which is the start-up
// directory holding ZVFILE.INI and ZVWORD.INI. Export and search run in
// the archive program (cli/archive_program.h); nothing here refers to
// them, so that their libraries are not this program's.
#include <array>

#include "cli/cli_program.h"

namespace {

using zv::cli::CliCommand;

constexpr std::array kCommands = {
    CliCommand{"init", &zv::cli::RunInitCommand},
    CliCommand{"extract", &zv::cli::RunExtractCommand},
    CliCommand{"import", &zv::cli::RunImportCommand},
    CliCommand{"entries", &zv::cli::RunEntriesCommand},
    CliCommand{"titles", &zv::cli::RunTitlesCommand},
    CliCommand{"show", &zv::cli::RunShowCommand},
    CliCommand{"export", nullptr, zv::cli::kExitFailed},
    CliCommand{"search", nullptr, zv::cli::kExitTrouble},
};

}  // namespace

int main(int argc, char** argv) {
  return zv::cli::RunCliProgram(argc, argv, kCommands);
}
