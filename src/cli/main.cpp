// zorvik-cli: the core of the desktop program for scripts, cron and
// terminals. Runs in the current directory, which is the start-up
// directory holding ZVFILE.INI and ZVWORD.INI.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "foundation/core/file_system.h"
#include "resources/core/version.h"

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

int main(int argc, char** argv) {
  zv::KeepStandardStreamNumbersTaken();  // no file takes a closed one's place
  zv::IgnoreFileSizeSignal();            // a file-size limit is a write error
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  zv::cli::Args args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help")
    return zv::cli::PrintCommandHelp(zv::cli::CommandHelp{"help", kUsage});
  if (command == "--version") {
    const std::string_view version = zv::ProgramVersion();
    std::printf("zorvik-cli %.*s\n", static_cast<int>(version.size()),
                version.data());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (command == "init") return zv::cli::RunInitCommand(args);
  if (command == "extract") return zv::cli::RunExtractCommand(args);
  if (command == "import") return zv::cli::RunImportCommand(args);
  if (command == "entries") return zv::cli::RunEntriesCommand(args);
  if (command == "titles") return zv::cli::RunTitlesCommand(args);
  if (command == "show") return zv::cli::RunShowCommand(args);
  if (command == "export") return zv::cli::RunExportCommand(args);
  if (command == "search") return zv::cli::RunSearchCommand(args);
  std::fprintf(stderr, "zorvik-cli: unknown command '%s'\n\n%s",
               command.c_str(), kUsage);
  return 2;
}
