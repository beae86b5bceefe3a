/*
 * Turns a command's arguments into calls of the take functions in its option table and keeps the
 * rest as operands. Options act as soon as they are read, so what they write to may be partly
 * filled when a later argument ends the parse with nullopt. One help text serves both --help and
 * usage errors.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>

namespace zv::cli {

namespace {

// The value of a "--name=value" argument, which leaves *arg as "--name";
// nullopt for every other argument (its value, if any, is the next one).
std::optional<std::string> TakeAttachedValue(std::string* arg) {
  const std::size_t eq = arg->find('=');
  // The first "=" splits: "--title=a=b" gives "--title" and "a=b". "--title=" gives an empty
  // value, which still counts as given.
  if (!arg->starts_with("--") || eq == std::string::npos) return std::nullopt;
  std::string value = arg->substr(eq + 1);
  arg->resize(eq);
  return value;
}

const CommandOption* FindOption(std::span<const CommandOption> options,
                                std::string_view name) {
  const auto it =
      std::find_if(options.begin(), options.end(),
                   [name](const CommandOption& o) { return o.name == name; });
  return it == options.end() ? nullptr : &*it;
}

}  // namespace

std::optional<ParsedCommandLine> ParseCommandLine(
    const CommandHelp& help, std::span<const CommandOption> options,
    const Args& args, const OperandRule& operands) {
  ParsedCommandLine parsed;
  bool only_operands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& whole = args[i];
    if (only_operands) {
      parsed.operands.push_back(whole);
      continue;
    }
    if (operands.double_dash && whole == "--") {
      only_operands = true;
      continue;
    }
    if (whole == "--help" || whole == "-h") {
      // The parse goes on, so a wrong argument after --help still gives a usage error.
      parsed.help = true;
      continue;
    }
    std::string name = whole;
    std::optional<std::string> value = TakeAttachedValue(&name);
    const CommandOption* option = FindOption(options, name);
    const bool dashed = whole.starts_with("-") && whole != "-";
    if (option == nullptr || (!option->takes_value && value)) {
      if (dashed || !operands.takes_operands) {
        CommandUsageError(
            help, "unknown argument '" + whole + "'" + operands.unknown_hint);
        return std::nullopt;
      }
      parsed.operands.push_back(whole);
      continue;
    }
    if (option->takes_value && !value) {
      if (i + 1 >= args.size()) {
        CommandUsageError(help, name + " needs a value");
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like: "--title --raw" makes "--raw" the
      // title. The increment keeps the loop from reading it again.
      value = args[++i];
    }
    if (const std::string error = option->take(value.value_or(""));
        !error.empty()) {
      CommandUsageError(help, error);
      return std::nullopt;
    }
  }
  return parsed;
}

void PrintCommandHelp(const CommandHelp& help, std::FILE* to) {
  std::fputs(help.head, to);
  if (help.shared_options) std::fputs(help.shared_options, to);
  if (help.tail) std::fputs(help.tail, to);
}

int PrintCommandHelp(const CommandHelp& help) {
  PrintCommandHelp(help, stdout);
  return AfterCommandOutput(help.command, kExitDone);
}

int CommandUsageError(const CommandHelp& help, const std::string& what) {
  std::fprintf(stderr, "zorvik-cli %s: %s\n\n", help.command, what.c_str());
  PrintCommandHelp(help, stderr);
  return kExitUsage;
}

int AfterCommandOutput(const char* command, int status, int failure) {
  // fflush reports what was still buffered, ferror an earlier write that failed; either one means
  // lost output.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zorvik-cli %s: cannot write the standard output\n",
                 command);
    return failure;
  }
  return status;
}

}  // namespace zv::cli
