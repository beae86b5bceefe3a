// zorvik-cli extract: one extraction run in the current directory, as
// the desktop program's command 10062 would make it, for scripts, cron
// and terminals.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_clock.h"
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/scan_lines.h"
#include "cli/sjis_text.h"
#include "cli/start_directory.h"
#include "cli/stop_signals.h"
#include "cli/terminal_ui.h"
#include "extraction/core/capture_log_selection.h"
#include "extraction/core/extraction_run.h"
#include "foundation/core/clock.h"
#include "settings/core/settings.h"

namespace zv::cli {

namespace {

constexpr const char* kExtractUsage =
    "usage: zorvik-cli extract [--now \"MM/DD/YY HH:MM:SS\"] [--log PATH] "
    "[--yes]\n"
    "\n"
    "Extracts the mail, board and other messages of the keyword entries\n"
    "(ZVWORD.INI) from the selected capture log, or from PATH, into their\n"
    "accumulation files, then renames, keeps or deletes the log as\n"
    "ZVFILE.INI says. Runs in the current directory.\n"
    "\n"
    "  --now T    take T as the computer clock for the whole run\n"
    "  --log PATH extract from PATH (relative to the current directory)\n"
    "  --yes      answer OK to every question\n"
    "\n"
    "After each scan one line on standard output, TAB-separated:\n"
    "  set  entry  title  stored  skipped  accumulation-file\n"
    "(\"set  entry  absent\" for an entry the keyword file does not hold).\n"
    "\n"
    "One run at a time per directory: while another run, here or in the\n"
    "desktop program, holds the lock file ZVLOCK.LCK, this one stops.\n"
    "What a killed run wrote is cut back when the next run starts.\n"
    "Ctrl-C during a scan stops the run when that scan is over, the log\n"
    "kept.\n"
    "\n"
    "Exit status: 0 done; 3 scanned, but the rename or delete was declined\n"
    "or failed; 1 stopped before or during the scans, or the lines could\n"
    "not be written to standard output (the run itself went on); 2 bad\n"
    "usage.\n";

constexpr CommandHelp kHelp{"extract", kExtractUsage};

struct ExtractOptions {
  std::optional<FixedMoment> now;
  std::optional<std::string> log;
  bool yes = false;
};

// The option table; nullopt after a usage error.
std::optional<ParsedCommandLine> ParseOptions(const Args& args,
                                              ExtractOptions* options) {
  const CommandOption table[] = {
      {"--now", true,
       [options](const std::string& value) -> std::string {
         options->now = ParseNowOption(value);
         if (options->now) return {};
         return "--now takes \"MM/DD/YY HH:MM:SS\" of a day the month has, "
                "not '" +
                value + "'";
       }},
      {"--log", true,
       [options](const std::string& value) -> std::string {
         if (value.empty()) return "--log needs a path";
         options->log = value;
         return {};
       }},
      {"--yes", false,
       [options](const std::string&) -> std::string {
         options->yes = true;
         return {};
       }},
  };
  return ParseCommandLine(kHelp, table, args);
}

}  // namespace

int RunExtractCommand(const Args& args) {
  ExtractOptions options;
  const auto line = ParseOptions(args, &options);
  if (!line) return kExitUsage;
  if (line->help) return PrintCommandHelp(kHelp);
  const auto start = CheckStartDirectory("extract");
  if (!start) return kExitFailed;

  std::unique_ptr<Clock> clock;
  if (options.now) {
    clock = std::make_unique<FixedClock>(options.now->date, options.now->time);
  } else {
    clock = std::make_unique<SystemClock>();
  }
  TerminalUi ui(options.yes, ProcessStreams());

  Settings settings;  // this command's own record, no program-wide one
  if (LoadSettingsIn(settings, *clock, *start) ==
      LoadStatus::kFirstRunNotWritten) {
    ui.ShowMessage(SettingsWriteErrorBox(settings.settings_file));
  }
  if (options.log &&
      !SelectCaptureLog(settings, ui, FromCurrentDirectory(*options.log))) {
    return kExitFailed;
  }

  // A reader of the lines that went away makes them fail, instead of
  // stopping the run between two scans.
  std::signal(SIGPIPE, SIG_IGN);
  RunHooks hooks;
  hooks.entry_done = [&ui](const EntryScan& scan) {
    ui.EndProgress();
    PrintLine(EntryFields(scan));
    // The entries of a pass are reported once it is over, when no file
    // is half written: a Ctrl-C waiting since the pass began stops the
    // run here, the log kept, instead of after every other scan of it.
    const StopSignalsLetThrough between_scans;
  };
  hooks.progress = [&ui](KeywordSet set, int number, std::uint64_t read,
                         std::uint64_t total) {
    const int percent = total == 0 ? 0 : static_cast<int>(read * 100 / total);
    ui.ShowProgress(std::string(SetWord(set)) + " " + std::to_string(number),
                    percent);
  };
  RunOutcome outcome;
  {
    const HeldStopSignals held;
    outcome = RunExtraction(settings, ui, *clock, hooks);
  }
  ui.EndProgress();
  // The lines did not reach the caller: a script must not take the run
  // for one it saw through.
  if (AfterCommandOutput("extract", kExitDone) != kExitDone) return kExitFailed;
  switch (outcome) {
    case RunOutcome::kStopped:
      return kExitFailed;
    case RunOutcome::kLogNotHandled:
      return kExitLogNotHandled;
    case RunOutcome::kLogHandled:
      break;
  }
  return kExitDone;
}

}  // namespace zv::cli
