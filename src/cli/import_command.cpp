// zorvik-cli import: a whole archive of capture logs in one run, each
// log dated by its name, in the current directory's workspace.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/scan_lines.h"
#include "cli/sjis_text.h"
#include "cli/start_directory.h"
#include "cli/stop_signals.h"
#include "cli/terminal_ui.h"
#include "extraction/core/extraction_run.h"
#include "extraction/core/run_messages.h"
#include "foundation/core/clock.h"
#include "import/core/import_messages.h"
#include "import/core/import_run.h"
#include "import/core/log_discovery.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv::cli {

namespace {

// Imports dated capture logs into the accumulation files, or with --dry-run lists what such a run
// would reach. RunImportCommand parses the arguments, settles the workspace, loads its settings
// and finds the logs, then passes them to RunImportOf or PrintDryRun. In a real run RunImport does
// the work and calls back through hooks that draw progress, print result lines and poll for a
// stop. Result lines go to standard output and skipped files to standard error, so a script can
// read the former undisturbed. Settings must be loaded before the logs are sought, because the
// name template comes from them.
constexpr const char* kImportUsage =
    "usage: zorvik-cli import [--dry-run] [--from YYMMDD] [--to YYMMDD] "
    "PATH...\n"
    "\n"
    "Imports an archive of capture logs into the accumulation files of the\n"
    "keyword entries (ZVFILE.INI and ZVWORD.INI of the current directory).\n"
    "PATH is a capture log or a folder, whose files are taken (not its\n"
    "sub-folders). A file is a capture log when its name fits the log name\n"
    "template (DefLog File, \"KZyymmdd.LOG\"): the other characters in any\n"
    "letter case, yy, mm and dd digits of a real date. That date is the\n"
    "system date of the log's run; years 70-99 are 19yy, 00-69 20yy.\n"
    "\n"
    "Logs run oldest first (one date: by name), each as\n"
    "  extract --log LOG --now \"MM/DD/YY 00:00:00\"\n"
    "runs its scans: mail, every board entry, every other entry. There is\n"
    "no question and no after-run handling: an import never renames,\n"
    "deletes or writes a capture log. Messages the files hold already are\n"
    "skipped, so a second import of the same logs adds nothing.\n"
    "\n"
    "  --dry-run     list the logs in order with their dates and the\n"
    "                accumulation files they would reach; write nothing\n"
    "  --from YYMMDD take only logs of this date or later\n"
    "  --to YYMMDD   take only logs of this date or earlier\n"
    "\n"
    "Output, TAB-separated on standard output: after each scan\n"
    "  log  set  entry  title  stored  skipped  accumulation-file\n"
    "(\"log  set  entry  absent\" for an entry the keyword file does not\n"
    "hold), and last\n"
    "  total  logs  stored  skipped  files-skipped\n"
    "With --dry-run one line per log and entry:\n"
    "  log  MM/DD/YY  set  entry  title  accumulation-file\n"
    "Standard error names every file that is skipped, \"skipped: NAME\n"
    "(not a capture log name)\", \"(cannot be read)\", \"(not found)\" or\n"
    "\"(a file of the workspace itself)\", and shows each message box as\n"
    "one line; on a terminal a progress line (logs done,\n"
    "MB/s, time left, current log) is drawn there and erased at the end.\n"
    "Ctrl-C stops the import at the end of the pass over a log (one read\n"
    "of it for its entries); the logs before\n"
    "it stay imported.\n"
    "\n"
    "Exit status: 0 all imported; 4 imported, but some files were skipped;\n"
    "1 stopped by a check, by an error (a write, index or accumulation\n"
    "error, with its message), by Ctrl-C, by another run in the workspace,\n"
    "or the standard output could not be written; 2 bad usage.\n";

constexpr CommandHelp kHelp{"import", kImportUsage};

struct ImportOptions {
  bool dry_run = false;
  LogRange range;
};

// The option table, and the PATHs and the range checked; nullopt after a
// usage error.
std::optional<ParsedCommandLine> ParseOptions(const Args& args,
                                              ImportOptions* options) {
  // Each callback returns an empty string when it took the value, and otherwise the text of the
  // complaint.
  std::vector<CommandOption> table = {
      {"--dry-run", false, [options](const std::string&) {
         options->dry_run = true;
         return std::string();
       }}};
  for (const char* name : {"--from", "--to"}) {
    // The name is captured by value because the loop variable is gone when the callback runs; the
    // literal it points to lives on.
    table.push_back({name, true, [options, name](const std::string& value) {
                       const std::optional<LogDate> date = ParseYymmdd(value);
                       if (!date)
                         return std::string(name) +
                                " takes YYMMDD, six digits of a real date, "
                                "not '" +
                                value + "'";
                       (std::string_view(name) == "--from"
                            ? options->range.from
                            : options->range.to) = date;
                       return std::string();
                     }});
  }
  auto line = ParseCommandLine(kHelp, table, args,
                               {.takes_operands = true, .double_dash = true});
  // Help returns before the operand check, so --help without a PATH is no usage error.
  if (!line || line->help) return line;
  if (line->operands.empty()) {
    CommandUsageError(kHelp, "no PATH given");
    return std::nullopt;
  }
  // Compared only after parsing, as the two options may come in either order. Equal dates pass:
  // --from 920312 --to 920312 takes one day.
  if (options->range.from && options->range.to &&
      *options->range.to < *options->range.from) {
    CommandUsageError(kHelp, "--from is later than --to");
    return std::nullopt;
  }
  return line;
}

// A file name can hold any byte but "/" and NUL: none of its control
// characters may break the line or its columns.
std::string PathField(const std::string& path) {
  return ReplaceControlCharacters(path, KeptControls::kNone);
}

void PrintSkipped(const SkippedFile& file) {
  const std::string line = "skipped: " + PathField(file.path) + " (" +
                           std::string(SkipReasonText(file.reason)) + ")\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// The accumulation files each log would reach, and nothing written.
void PrintDryRun(const Settings& settings, const FoundLogs& found) {
  // The entries are read once and reused for each log, so 3 logs and 4 entries give 12 lines.
  const ProfileBatch keyword_file(settings.keyword_file);
  const std::vector<RunEntry> entries = RunEntries(settings, keyword_file);
  for (const ImportLog& log : found.logs) {
    const std::string date = LogDateText(log.date);
    for (const RunEntry& entry : entries) {
      std::string line = PathField(log.path) + "\t" + date + "\t" +
                         std::string(SetWord(entry.set)) + "\t" +
                         std::to_string(entry.number) + "\t";
      // An absent entry has no title or file, so its line ends after five fields instead of six.
      if (!entry.line) {
        line += "absent";
      } else {
        line +=
            SjisToTerminalText(EntryTitle(*entry.line, entry.set),
                               KeptControls::kNone) +
            "\t" +
            PathField(EntryAccumulationPath(
                *entry.line, entry.set, settings.accumulation_directory, date));
      }
      PrintLine(line);
    }
  }
}

// "12/300 logs  45.2 MB/s  0:03:12 left  KZ920312.LOG", at most every
// tenth of a second.
class ProgressLine {
 public:
  // The clock starts here, and both rate and time left are measured from it, so build this just
  // before the run.
  explicit ProgressLine(TerminalUi& ui)
      : ui_(ui), start_(std::chrono::steady_clock::now()) {}

  void Show(const ImportProgress& p) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // MB means a million bytes: 90,400,000 bytes in 2 seconds show as 45.2. The test keeps a zero
    // elapsed time from being a divisor.
    const double rate =
        seconds > 0 ? double(p.bytes_scanned) / seconds / 1e6 : 0.0;
    std::string left = "--:--:--";
    // Time left scales the elapsed time by the share still to do: 64 s at done = 0.25 gives 64 *
    // 0.75 / 0.25 = 192 s, shown as 0:03:12. At 0.001 or less the dashes stay, as the quotient
    // would be wild or divide by zero.
    if (p.done > 0.001) {
      const auto rest = static_cast<long>(seconds * (1 - p.done) / p.done);
      char text[32];
      std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", rest / 3600,
                    rest / 60 % 60, rest % 60);
      left = text;
    }
    char head[96];
    std::snprintf(head, sizeof head, "%zu/%zu logs  %.1f MB/s  %s left  ",
                  p.log_index, p.log_count, rate, left.c_str());
    // The name is joined outside the fixed buffer, so a long one is not cut by its 96 bytes.
    ui_.ShowProgressLine(head + PathField(p.log->name));
  }

 private:
  TerminalUi& ui_;
  std::chrono::steady_clock::time_point start_;
  // The clock's zero point, normally long past, so that the first call is not held back by the 100
  // ms limit.
  std::chrono::steady_clock::time_point last_{};
};

// False, after saying so, when the lines did not reach the caller: a
// script must not take the import for one it saw through.
bool OutputWritten() {
  return AfterCommandOutput("import", kExitDone) == kExitDone;
}

// Runs the import and turns its outcome into the exit status. The hooks hold references to locals
// of this function, so they must not be kept beyond it.
int RunImportOf(const Settings& settings, const FoundLogs& found,
                TerminalUi& ui) {
  ProgressLine progress(ui);
  ImportHooks hooks;
  hooks.progress = [&](const ImportProgress& p) { progress.Show(p); };
  hooks.entry_done = [&](const ImportLog& log, const EntryScan& scan) {
    // The progress line is ended first, or the result would land on the same terminal row.
    ui.EndProgress();
    PrintLine(PathField(log.path) + "\t" + EntryFields(scan));
  };
  hooks.log_skipped = [&](const SkippedFile& file) {
    ui.EndProgress();
    PrintSkipped(file);
  };
  hooks.stop = [] { return TakeHeldStopSignal(); };
  ImportSummary summary;
  ImportOutcome outcome;
  {
    // The inner scope ends the hold on stop signals with the run, before the totals are printed.
    // The outcome and summary are declared outside it because they are needed afterwards.
    const HeldStopSignals held;
    outcome = RunImport(settings, found.logs, ui, hooks, &summary);
  }
  ui.EndProgress();
  // RunImport is given only the logs that were found, so the files discovery turned away are added
  // here: 2 from discovery and 1 from the run make 3.
  summary.files_skipped += found.skipped.size();
  // Printed whatever the outcome, so a stopped or failed run still reports its counts.
  PrintLine("total\t" + std::to_string(summary.logs) + "\t" +
            std::to_string(summary.stored) + "\t" +
            std::to_string(summary.skipped) + "\t" +
            std::to_string(summary.files_skipped));
  // Failure is tested before skipped files: a stopped run that also skipped some returns
  // kExitFailed, not kExitFilesSkipped.
  if (!OutputWritten() || outcome != ImportOutcome::kImported)
    return kExitFailed;
  return summary.files_skipped > 0 ? kExitFilesSkipped : kExitDone;
}

}  // namespace

int RunImportCommand(const Args& args) {
  ImportOptions options;
  const auto line = ParseOptions(args, &options);
  if (!line) return kExitUsage;
  if (line->help) return PrintCommandHelp(kHelp);
  // A reader of the lines that went away makes them fail, instead of
  // stopping the import between two scans.
  std::signal(SIGPIPE, SIG_IGN);
  TerminalUi ui(false, ProcessStreams());
  const SystemClock clock;
  Settings settings;  // this command's own record, no program-wide one
  // The workspace is the current directory, as for every other command:
  // never another one in its place.
  const auto start_directory = CheckStartDirectory("import");
  if (!start_directory) return kExitFailed;
  const std::string& start = *start_directory;
  // This test must come before LoadSettingsIn, which is where a first run writes its file.
  if (options.dry_run && NeedsFirstRun(start)) {
    // A first run would write the settings file; a dry run writes
    // nothing, and a first run has no keyword entries.
    ui.ShowMessage(NoKeywordsBox());
    return kExitFailed;
  }
  // A settings file that could not be written is reported but does not end the command; the run
  // goes on with the settings in memory.
  if (LoadSettingsIn(settings, clock, start) ==
      LoadStatus::kFirstRunNotWritten) {
    ui.ShowMessage(SettingsWriteErrorBox(settings.settings_file));
  }
  // A log gets its date from its name alone, so a template without a full date leaves nothing to
  // sort or select by.
  if (!TemplateDatesLogs(settings.log_template)) {
    ui.ShowMessage(UndatedTemplateBox(settings.log_template));
    return kExitFailed;
  }
  const FoundLogs found =
      FindCaptureLogs(line->operands, settings.log_template, options.range);
  // Named before the test for no logs, so that the user sees why nothing was left to import.
  for (const SkippedFile& file : found.skipped) PrintSkipped(file);
  // Nothing to import is no import with some files skipped.
  if (found.logs.empty()) {
    ui.ShowMessage(NoCaptureLogsBox());
    return kExitFailed;
  }
  if (!options.dry_run) return RunImportOf(settings, found, ui);
  // The dry run never reaches RunImport, so it asks here whether an import may start.
  if (!ImportMayStart(settings, ui)) return kExitFailed;
  PrintDryRun(settings, found);
  if (!OutputWritten()) return kExitFailed;
  return found.skipped.empty() ? kExitDone : kExitFilesSkipped;
}

}  // namespace zv::cli
