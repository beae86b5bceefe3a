/*
 * Picks the subcommand out of argv and turns its result into the process exit status. The first
 * argument is tried as a request for help or the version, then looked up by exact name in the
 * table the caller passes. A row with a function runs here on the arguments after the name; a row
 * without one goes to the archive program instead.
 */
#include "cli/cli_program.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/archive_program.h"
#include "foundation/core/file_system.h"
#include "resources/core/version.h"

namespace zv::cli {

namespace {

constexpr const char* kUsage =
    "usage: zorvik-cli COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  init [--logs DIR] [--archive DIR] [--work DIR]\n"
    "       [--after keep|rename|delete] [DIR]\n"
    "      make DIR (default: here) a workspace with the mail entry\n"
    "  extract [--now \"MM/DD/YY HH:MM:SS\"] [--log PATH] [--yes]\n"
    "      extract mail, board and other messages from the capture log\n"
    "  import [--dry-run] [--from YYMMDD] [--to YYMMDD] PATH...\n"
    "      import a folder of capture logs, each dated by its name\n"
    "  entries [--raw]\n"
    "      list the keyword entries as the message lists show them\n"
    "  entries add board|other --title T --keyword K [--file NAME] "
    "[--mode M]\n"
    "  entries set mail|board N|other N [--title T] [--keyword K] ...\n"
    "  entries remove KIND N\n"
    "      add, change or remove a keyword entry\n"
    "  titles [--accumulated] [--base-date MM/DD/YY] [--now ...] [--raw] KIND "
    "N\n"
    "      list the titles stored for entry N of KIND (mail, board, other)\n"
    "  show [same options] KIND N KEY\n"
    "      print the stored message KEY (#123 or 123) of entry N of KIND\n"
    "  export --format mbox|maildir [--append] [ARCHIVE OPTIONS] TARGET\n"
    "      write the stored messages as mail to an mbox or a Maildir\n"
    "  search [--exact] [--raw] [ARCHIVE OPTIONS] WORD...\n"
    "      list the stored messages that hold every WORD\n"
    "\n"
    "ARCHIVE OPTIONS: --file PATH, --kind KIND, --from YYMM, --to YYMM\n"
    "\n"
    "Run 'zorvik-cli COMMAND --help' for the options of one command,\n"
    "'zorvik-cli --version' for the version.\n";

}  // namespace

int RunCliProgram(int argc, char** argv, std::span<const CliCommand> commands) {
  KeepStandardStreamNumbersTaken();  // no file takes a closed one's place
  IgnoreFileSizeSignal();            // a file-size limit is a write error
  // Also covers an argc of 0, so argv[1] below exists.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help")
    return PrintCommandHelp(CommandHelp{"help", kUsage});
  if (name == "--version") {
    const std::string_view version = ProgramVersion();
    // A string_view need not end in a null character, so its length goes along as the precision.
    std::printf("zorvik-cli %.*s\n", static_cast<int>(version.size()),
                version.data());
    // printf may only fill the buffer, so a full disk can show first at the flush; ferror keeps a
    // failure from before it.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitDone
                                                            : kExitFailed;
  }
  const auto command =
      std::find_if(commands.begin(), commands.end(),
                   [&name](const CliCommand& c) { return c.name == name; });
  if (command == commands.end()) {
    std::fprintf(stderr, "zorvik-cli: unknown command '%s'\n\n%s", name.c_str(),
                 kUsage);
    return kExitUsage;
  }
  // argv goes on whole, command name included, because the other program dispatches on argv[1]
  // again.
  if (command->run == nullptr)
    return StartArchiveProgram(argv, command->failure);
  // "zorvik-cli show mail 1 5" gives the command {"mail", "1", "5"}.
  return command->run(Args(argv + 2, argv + argc));
}

}  // namespace zv::cli
