// zorvik-cli export: the stored messages as mail, in an mbox file or a
// Maildir folder, for the mail clients of today.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/archive_options.h"
#include "cli/cli_commands.h"
#include "cli/terminal_ui.h"
#include "export/core/export_run.h"
#include "settings/core/settings.h"

namespace zv::cli {

namespace {

constexpr const char* kExportUsageHead =
    "usage: zorvik-cli export --format mbox|maildir [--append] [--file PATH]\n"
    "                         [--kind KIND] [--from YYMM] [--to YYMM] TARGET\n"
    "\n"
    "Writes every stored message of the keyword entries' accumulation files\n"
    "(every month present) as one UTF-8 mail to TARGET: an mbox file\n"
    "(mboxrd), or a Maildir folder made where missing. A message whose\n"
    "Message-ID the target holds is not written again; one that several\n"
    "entries store is written once, its X-Zorvik-Entry naming each.\n"
    "Replies get In-Reply-To and References (board \"RE#615\" titles,\n"
    "\"Re:\" and \"ＲＥ：\" subjects), looked up in every month of the\n"
    "entries.\n"
    "\n"
    "  --format F    mbox or maildir\n"
    "  --append      add to an existing mbox (refused without it)\n";

constexpr const char* kExportUsageTail =
    "\n"
    "At the end one line on standard output, TAB-separated:\n"
    "  written  already-held  files-read  target\n"
    "\n"
    "One export per target at a time, and none while an extraction or an\n"
    "import runs in the workspace. What a killed export appended to an mbox\n"
    "is cut back by the next export to it (.NAME.zorvik-append beside it\n"
    "records the length); what it left in a Maildir's tmp/ is removed.\n"
    "\n"
    "Exit status: 0 done; 1 an error (its message on standard error; a new\n"
    "mbox is not left half written, an appended one is cut back), another\n"
    "export to the target or a run in the workspace, or the line could not\n"
    "be written to standard output; 2 bad usage.\n";

constexpr CommandHelp kUsage{"export", kExportUsageHead, kArchiveOptionsUsage,
                             kExportUsageTail};

// The request to be filled from the command line. format_given tells a format that was chosen from
// whatever request.format holds at the start, so a missing --format can be reported.
struct ExportOptions {
  ExportRequest request;
  bool format_given = false;
};

// The option table; nullopt after a usage error.
std::optional<ParsedCommandLine> ParseOptions(const Args& args,
                                              ExportOptions* options) {
  // The lambdas hold the options pointer, so *options must live until the parse is over.
  std::vector<CommandOption> table = {
      {"--append", false,
       [options](const std::string&) {
         options->request.append = true;
         return std::string();
       }},
      {"--format", true,
       [options](const std::string& value) {
         // Words are compared exactly. A refused one returns before format_given is set and leaves
         // the format untouched.
         if (value == "mbox")
           options->request.format = MailFormat::kMbox;
         else if (value == "maildir")
           options->request.format = MailFormat::kMaildir;
         else
           return "--format is mbox or maildir, not '" + value + "'";
         options->format_given = true;
         return std::string();
       }},
  };
  // The shared archive options join the same table and write into the request's query, so they may
  // be mixed with the export options in any order.
  AppendArchiveOptions(&options->request.query, &table);
  return ParseCommandLine(kUsage, table, args, {.takes_operands = true});
}

}  // namespace

// Goes through all usage checks before it loads settings, so bad usage gives 2 even where there is
// no workspace.
int RunExportCommand(const Args& args) {
  ExportOptions options;
  const auto line = ParseOptions(args, &options);
  if (!line) return kExitUsage;
  if (line->help) return PrintCommandHelp(kUsage);
  // Checked after the help request, so "export --help" needs neither a format nor a target.
  if (!options.format_given)
    return CommandUsageError(kUsage, "give --format mbox or maildir");
  if (line->operands.size() != 1)
    return CommandUsageError(kUsage, "give one TARGET");
  // Can only be judged once the whole line is read, as --append may stand before --format.
  if (options.request.append && options.request.format != MailFormat::kMbox)
    return CommandUsageError(
        kUsage, "--append is for an mbox; a Maildir always takes more");
  options.request.target = line->operands[0];

  // Extract passes its --yes in the first place; export has no such option and passes false.
  TerminalUi ui(false, ProcessStreams());
  Settings settings;  // this command's own record, no program-wide one
  if (!LoadArchiveSettings(kUsage.command, &settings)) return kExitFailed;
  ExportHooks hooks;
  hooks.ui = &ui;
  // Asked for at every message: the line is made when its percent moves.
  int shown = -1;
  hooks.progress = [&ui, &shown](std::uint64_t done, std::uint64_t total) {
    // A total of 0 counts as finished, which also avoids dividing by it. Otherwise the percent is
    // rounded down: 199 of 200 gives 99, so 100 appears only when done reaches total.
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    // shown starts at -1, so that 0 percent is drawn too.
    if (percent == shown) return;
    shown = percent;
    ui.ShowProgress("export", percent);
  };
  const ExportReport report = RunExport(settings, options.request, hooks);
  // Comes before both the error message and the result line, so neither is printed while progress
  // is still on show.
  ui.EndProgress();
  if (report.error) {
    ui.ShowMessage(*report.error);
    return kExitFailed;
  }
  std::printf("%ld\t%ld\t%ld\t%s\n", report.written, report.held, report.files,
              options.request.target.c_str());
  // The messages are in the target by now; a failure here changes only the exit status.
  return AfterCommandOutput(kUsage.command, kExitDone);
}

}  // namespace zv::cli
