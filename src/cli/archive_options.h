// The options that choose which part of the archive export and search
// read: --file PATH (repeatable), --kind mail|board|other, --from YYMM,
// --to YYMM; each as "--opt VALUE" or "--opt=VALUE".
#pragma once

#include <vector>

#include "archive/core/archive_files.h"
#include "cli/command_line.h"

namespace zv {
struct Settings;
}

namespace zv::cli {

// The usage lines of the four options.
inline constexpr const char* kArchiveOptionsUsage =
    "  --file PATH   read PATH instead of the entries' accumulation files\n"
    "                (repeatable)\n"
    "  --kind KIND   only mail, board or other messages\n"
    "  --from YYMM   only from this month on\n"
    "  --to YYMM     only up to this month\n";

// The four options as entries of a command's option table, filling
// `query`.
void AppendArchiveOptions(ArchiveQuery* query,
                          std::vector<CommandOption>* table);

// Loads the settings of the current directory into the command's own
// record for the archive commands, writing nothing (they only read);
// false, after a line on standard error, when the current directory
// cannot be the start-up directory.
bool LoadArchiveSettings(const char* command, Settings* settings);

}  // namespace zv::cli
