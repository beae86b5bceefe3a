// zorvik-cli export: the stored messages as mail, in an mbox file or a
// Maildir folder, for the mail clients of today.
#include <cstdio>
#include <string>

#include "cli/archive_options.h"
#include "cli/cli_commands.h"
#include "cli/terminal_ui.h"
#include "export/core/export_run.h"
#include "settings/core/settings.h"

namespace zv::cli {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

constexpr const char* kExportUsageHead =
    "usage: zorvik-cli export --format mbox|maildir [--append] [--file PATH]\n"
    "                         [--kind KIND] [--from YYMM] [--to YYMM] TARGET\n"
    "\n"
    "Writes every stored message of the keyword entries' accumulation files\n"
    "(every month present) as one UTF-8 mail to TARGET: an mbox file\n"
    "(mboxrd), or a Maildir folder made where missing. A message whose\n"
    "Message-ID the target holds is not written again.\n"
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

constexpr ArchiveUsage kUsage{"export", kExportUsageHead, kExportUsageTail};

struct ExportOptions {
  ExportRequest request;
  bool format_given = false;
  bool help = false;
  std::vector<std::string> operands;
};

int ParseOptions(const Args& args, ExportOptions* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionTaken taken =
        TakeArchiveOption(kUsage, args, &i, &options->request.query);
    if (taken == OptionTaken::kBad) return 2;
    if (taken == OptionTaken::kYes) continue;
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--append") {
      options->request.append = true;
    } else if (arg == "--format" || arg.starts_with("--format=")) {
      std::string value;
      if (arg == "--format") {
        if (i + 1 >= args.size())
          return ArchiveUsageError(kUsage, "--format needs a value");
        value = args[++i];
      } else {
        value = arg.substr(9);
      }
      if (value == "mbox")
        options->request.format = MailFormat::kMbox;
      else if (value == "maildir")
        options->request.format = MailFormat::kMaildir;
      else
        return ArchiveUsageError(
            kUsage, "--format is mbox or maildir, not '" + value + "'");
      options->format_given = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return ArchiveUsageError(kUsage, "unknown argument '" + arg + "'");
    } else {
      options->operands.push_back(arg);
    }
  }
  return 0;
}

}  // namespace

int RunExportCommand(const Args& args) {
  ExportOptions options;
  if (const int bad = ParseOptions(args, &options)) return bad;
  if (options.help) {
    PrintArchiveUsage(kUsage, stdout);
    return AfterOutput(kUsage, kExitDone);
  }
  if (!options.format_given)
    return ArchiveUsageError(kUsage, "give --format mbox or maildir");
  if (options.operands.size() != 1)
    return ArchiveUsageError(kUsage, "give one TARGET");
  if (options.request.append && options.request.format != MailFormat::kMbox)
    return ArchiveUsageError(
        kUsage, "--append is for an mbox; a Maildir always takes more");
  options.request.target = options.operands[0];

  TerminalUi ui(false, ProcessStreams());
  const Settings* settings = LoadArchiveSettings(kUsage);
  if (!settings) return kExitFailed;
  ExportHooks hooks;
  hooks.ui = &ui;
  hooks.progress = [&ui](std::uint64_t done, std::uint64_t total) {
    ui.ShowProgress("export",
                    total == 0 ? 100 : static_cast<int>(done * 100 / total));
  };
  const ExportReport report = RunExport(*settings, options.request, hooks);
  ui.EndProgress();
  if (report.error) {
    ui.ShowMessage(*report.error);
    return kExitFailed;
  }
  std::printf("%ld\t%ld\t%ld\t%s\n", report.written, report.held, report.files,
              options.request.target.c_str());
  return AfterOutput(kUsage, kExitDone);
}

}  // namespace zv::cli
