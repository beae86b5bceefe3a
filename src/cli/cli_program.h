// What zorvik-cli and its archive program share: the usage text, --help,
// --version and the dispatch of the command named first. zorvik-cli runs
// every command but export and search itself and hands those two to the
// archive program (archive_program.h), which runs them; so zorvik-cli
// links none of the mail and folding libraries they need.
#pragma once

#include <span>
#include <string_view>

#include "cli/cli_commands.h"
#include "cli/command_line.h"

namespace zv::cli {

struct CliCommand {
  std::string_view name;
  // Null: the command runs in the archive program, started in this
  // process's place.
  int (*run)(const Args& args) = nullptr;
  // The command's status of trouble, when that program cannot start.
  int failure = kExitFailed;
};

// The program's main: argv[1] names the command, found in `commands`
// (else the usage error); no command, "--help" and "--version" are
// answered alike by both programs, in the name of zorvik-cli.
int RunCliProgram(int argc, char** argv, std::span<const CliCommand> commands);

}  // namespace zv::cli
