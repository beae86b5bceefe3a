// The options that choose which part of the archive export and search
// read: --file PATH (repeatable), --kind mail|board|other, --from YYMM,
// --to YYMM; each as "--opt VALUE" or "--opt=VALUE".
#pragma once

#include <cstddef>
#include <cstdio>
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

// The --help text of an archive command: its head, the options above,
// its tail.
struct ArchiveUsage {
  const char* command;  // "export", "search"
  const char* head;
  const char* tail;
};
void PrintArchiveUsage(const ArchiveUsage& usage, std::FILE* to);
// The line of a usage error and the help text on standard error; 2.
int ArchiveUsageError(const ArchiveUsage& usage, const std::string& what);
// `failure` (after a line on standard error) when standard output did
// not take everything, else `status`.
int AfterOutput(const ArchiveUsage& usage, int status, int failure = 1);

enum class OptionTaken { kNo, kYes, kBad };

// Takes args[i] (and its value, moving i on) when it is one of the four
// options; kBad, after the usage error, when its value is wrong.
OptionTaken TakeArchiveOption(const ArchiveUsage& usage, const Args& args,
                              std::size_t* i, ArchiveQuery* query);

// Loads the settings of the current directory for the archive commands,
// writing nothing (they only read); null, after a line on standard
// error, when the current directory cannot be the start-up directory.
Settings* LoadArchiveSettings(const ArchiveUsage& usage);

}  // namespace zv::cli
