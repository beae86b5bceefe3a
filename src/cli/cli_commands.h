// Subcommands of zorvik-cli. Each takes the arguments after its own name
// and returns the process exit status (2 for bad usage).
#pragma once

#include <string>
#include <vector>

namespace zv::cli {

using Args = std::vector<std::string>;

int RunExtractCommand(const Args& args);  // extract_command.cpp
int RunImportCommand(const Args& args);   // import_command.cpp
int RunInitCommand(const Args& args);     // init_command.cpp
int RunEntriesCommand(const Args& args);  // entries_command.cpp
int RunTitlesCommand(const Args& args);   // browse_commands.cpp
int RunShowCommand(const Args& args);     // browse_commands.cpp
int RunExportCommand(const Args& args);   // export_command.cpp
int RunSearchCommand(const Args& args);   // search_command.cpp

}  // namespace zv::cli
