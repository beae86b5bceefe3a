// The archive program of zorvik-cli: export and search, started by
// zorvik-cli in its own place with its arguments (cli/archive_program.h).
// It speaks as zorvik-cli, whose commands these are.
#include <array>

#include "cli/cli_program.h"

namespace {

using zv::cli::CliCommand;

constexpr std::array kCommands = {
    CliCommand{"export", &zv::cli::RunExportCommand},
    CliCommand{"search", &zv::cli::RunSearchCommand},
};

}  // namespace

int main(int argc, char** argv) {
  return zv::cli::RunCliProgram(argc, argv, kCommands);
}
