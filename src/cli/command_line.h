// The command lines of zorvik-cli: every command describes its options
// as a table, read by one parser, and prints its --help text and its
// usage errors, and checks its standard output, one way.
//
// Rules of the parser:
// - "--help" or "-h" asks for the help text (a value after "=" makes it
//   an unknown argument, as for every flag);
// - "--name VALUE" and "--name=VALUE" give an option that takes a value;
//   "--name" alone at the end is "--name needs a value";
// - any other argument beginning with "-" (but "-" itself) is an unknown
//   argument, as is an operand where the command takes none;
// - where the command says so, "--" makes every argument after it an
//   operand;
// - a bad value stops the parse with the option's own error text.
// A usage error prints "zorvik-cli COMMAND: WHAT", a blank line and the
// help text on standard error, and gives kExitUsage.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_commands.h"

namespace zv::cli {

// The exit statuses the commands share (README and zorvik-cli(1)); a
// command documents which of them it gives, and search alone reads 1 as
// "no match" and 2 as trouble, as grep does.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // also: stopped, nothing to do
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLogNotHandled = 3;  // extract
inline constexpr int kExitFilesSkipped = 4;   // import
inline constexpr int kExitNoMatch = 1;        // search
inline constexpr int kExitTrouble = 2;        // search

struct CommandOption {
  std::string_view name;  // "--now"
  bool takes_value = false;
  // Takes the value ("" for a flag): the usage error's text when the
  // value is wrong, else empty.
  std::function<std::string(const std::string& value)> take;
};

// The help text of a command: its head, the lines of shared options (or
// null) and its tail (or null).
struct CommandHelp {
  const char* command;  // "extract"
  const char* head;
  const char* shared_options = nullptr;
  const char* tail = nullptr;
};

struct OperandRule {
  bool takes_operands = false;
  bool double_dash = false;       // "--" ends the options
  const char* unknown_hint = "";  // appended to "unknown argument '…'"
};

struct ParsedCommandLine {
  bool help = false;
  std::vector<std::string> operands;
};

// nullopt after a usage error (the exit status is kExitUsage).
std::optional<ParsedCommandLine> ParseCommandLine(
    const CommandHelp& help, std::span<const CommandOption> options,
    const Args& args, const OperandRule& operands = {});

void PrintCommandHelp(const CommandHelp& help, std::FILE* to);
// The --help text on standard output: kExitDone, or kExitFailed after a
// line on standard error when it could not be written.
int PrintCommandHelp(const CommandHelp& help);
int CommandUsageError(const CommandHelp& help, const std::string& what);
// `failure` (after a line on standard error) when standard output did
// not take everything, else `status`.
int AfterCommandOutput(const char* command, int status,
                       int failure = kExitFailed);

}  // namespace zv::cli
