// The options that choose which part of the archive export and search
// read: --file PATH (repeatable), --kind mail|board|other, --from YYMM,
// --to YYMM; each as "--opt VALUE" or "--opt=VALUE".
#pragma once

#include <cstddef>
#include <string>

#include "archive/core/archive_files.h"
#include "cli/cli_commands.h"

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

enum class OptionTaken { kNo, kYes, kBad };

// Takes args[i] (and its value, moving i on) when it is one of the four
// options; kBad with *error set when its value is wrong.
OptionTaken TakeArchiveOption(const Args& args, std::size_t* i,
                              ArchiveQuery* query, std::string* error);

// Loads the settings of the current directory (writing the first-run
// settings as every command does) for the archive commands.
Settings& LoadArchiveSettings();

}  // namespace zv::cli
