// Subcommands of zorvik-cli. Each takes the arguments after its own name
// and returns the process exit status (2 for bad usage).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zv::cli {

using Args = std::vector<std::string>;

// The value of a "--name=value" argument, which leaves *arg as "--name";
// nullopt for every other argument (its value, if any, is the next one).
inline std::optional<std::string> TakeAttachedValue(std::string* arg) {
  const std::size_t eq = arg->find('=');
  if (!arg->starts_with("--") || eq == std::string::npos) return std::nullopt;
  std::string value = arg->substr(eq + 1);
  arg->resize(eq);
  return value;
}

// Prints a command's --help text on standard output: 0, or 1 after a
// line on standard error when it could not be written (a full disk).
inline int PrintHelp(const char* command, const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "zorvik-cli %s: cannot write the standard output\n",
               command);
  return 1;
}

int RunExtractCommand(const Args& args);  // extract_command.cpp
int RunImportCommand(const Args& args);   // import_command.cpp
int RunInitCommand(const Args& args);     // init_command.cpp
int RunEntriesCommand(const Args& args);  // entries_command.cpp
int RunTitlesCommand(const Args& args);   // browse_commands.cpp
int RunShowCommand(const Args& args);     // browse_commands.cpp
int RunExportCommand(const Args& args);   // export_command.cpp
int RunSearchCommand(const Args& args);   // search_command.cpp

}  // namespace zv::cli
