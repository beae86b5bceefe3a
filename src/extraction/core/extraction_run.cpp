#include "extraction/core/extraction_run.h"

#include <optional>
#include <span>
#include <string_view>

#include "extraction/core/own_files.h"
#include "extraction/core/run_guard.h"
#include "extraction/core/run_messages.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

using Scanner = int (*)(const ScanSetup&, std::string_view, std::string_view,
                        ScanReport*);

struct SetPlan {
  KeywordSet set;
  int count;
  Scanner scan;
};

// The display title of an entry line: the first field of a mail entry,
// the second (after No.) of a board or other entry.
std::string TitleOf(std::string_view entry_line, KeywordSet set) {
  const auto fields = SplitEntryLine(entry_line, SetFieldCount(set));
  return fields[set == KeywordSet::kMail ? 0 : 1];
}

// True when the keyword file holds at least one of the entries the
// counts name; a run through none of them would only handle the log.
bool HoldsAnEntry(const ProfileBatch& keyword_file,
                  std::span<const SetPlan> plans) {
  for (const SetPlan& plan : plans)
    for (int n = 1; n <= plan.count; ++n)
      if (ReadEntry(keyword_file, plan.set, n)) return true;
  return false;
}

}  // namespace

RunOutcome RunExtraction(Settings& settings, UserInterface& ui,
                         const Clock& clock, const RunHooks& hooks) {
  WorkspaceLock lock;  // held to the run's end
  if (!BeginWorkspaceRun(settings, ui, &lock)) return RunOutcome::kStopped;
  // The counts are numbers: "00", "abc" and "-1" name no entries either.
  if (CountValue(settings.mail_count) <= 0 &&
      CountValue(settings.board_count) <= 0 &&
      CountValue(settings.other_count) <= 0) {
    ui.ShowMessage(NoKeywordsBox());
    return RunOutcome::kStopped;
  }
  const std::string log = settings.capture_log;
  // A path the record cannot hold is a log that cannot be found.
  const int dos_error = PathFits(log) ? FileExistenceCode(log) : kFileNotFound;
  if (dos_error != 0) {
    ui.ShowMessage(LogUnreachableBox(dos_error));
    return RunOutcome::kStopped;
  }
  if (IsOwnFile(settings, log)) {  // never renamed or deleted as a log
    ui.ShowMessage(NotALogBox(log));
    return RunOutcome::kStopped;
  }
  // Read once for the whole run: reading the file again for each of up
  // to 999 entries of a set took longer than the scans of a short log.
  const ProfileBatch keyword_file(settings.keyword_file);
  // A keyword file that is there but cannot be read is not one without
  // entries: the run would store nothing and then rename or delete the
  // log all the same.
  if (!keyword_file.loaded()) {
    ui.ShowMessage(KeywordFileUnreadableBox(settings.keyword_file));
    return RunOutcome::kStopped;
  }
  // Only mail entry 1 is read, whatever the count.
  const SetPlan plans[] = {
      {KeywordSet::kMail, CountValue(settings.mail_count) > 0 ? 1 : 0,
       &ExtractMail},
      {KeywordSet::kBoard, CountValue(settings.board_count),
       &ExtractBoardMessages},
      {KeywordSet::kOther, CountValue(settings.other_count),
       &ExtractOtherMessages},
  };
  if (!HoldsAnEntry(keyword_file, plans)) {
    ui.ShowMessage(NoKeywordsBox());
    return RunOutcome::kStopped;
  }
  if (ui.ShowMessage(StartQuestionBox()) != MessageAnswer::Ok) {
    return RunOutcome::kStopped;
  }

  ui.SetWaitCursor(true);
  for (const SetPlan& plan : plans) {
    for (int n = 1; n <= plan.count; ++n) {
      EntryScan scan;
      scan.set = plan.set;
      scan.number = n;
      const std::optional<std::string> entry =
          ReadEntry(keyword_file, plan.set, n);
      if (!entry) {
        // A count beyond the entries the file holds: pass them over.
        scan.absent = true;
        if (hooks.entry_done) hooks.entry_done(scan);
        continue;
      }
      scan.title = TitleOf(*entry, plan.set);
      ScanSetup setup;
      setup.accumulation_dir = settings.accumulation_directory;
      setup.work_dir = settings.work_directory;
      setup.system_date = settings.system_date;
      if (hooks.progress) {
        hooks.progress(plan.set, n, 0, 0);
        setup.progress = [&hooks, &plan, n](std::uint64_t read,
                                            std::uint64_t total) {
          hooks.progress(plan.set, n, read, total);
        };
      }
      scan.result = plan.scan(setup, log, *entry, &scan.report);
      if (scan.result != kScanDone) {
        ui.SetWaitCursor(false);
        ui.ShowMessage(ScanErrorBox(scan.result));
        return RunOutcome::kStopped;
      }
      if (hooks.entry_done) hooks.entry_done(scan);
    }
  }
  ui.SetWaitCursor(false);

  const char handling =
      settings.after_run.empty() ? '\0' : settings.after_run[0];
  switch (handling) {
    case '1': {
      if (ui.ShowMessage(RenameQuestionBox()) != MessageAnswer::Ok) {
        return RunOutcome::kLogNotHandled;
      }
      const std::string backup = ExpandBackupTemplate(
          settings.backup_template, settings.log_directory, clock);
      // A backup name taken already is refused, never replaced.
      if (!PathFits(backup) || RenameNoReplace(log, backup) != 0) {
        ui.ShowMessage(RenameFailedBox());
        return RunOutcome::kLogNotHandled;
      }
      break;
    }
    case '2':
      ui.ShowMessage(FinishedBox());
      return RunOutcome::kLogHandled;
    case '3':
      if (ui.ShowMessage(DeleteQuestionBox()) != MessageAnswer::Ok) {
        return RunOutcome::kLogNotHandled;
      }
      if (RemoveFile(log) != 0) {
        ui.ShowMessage(DeleteFailedBox());
        return RunOutcome::kLogNotHandled;
      }
      break;
    default:
      return RunOutcome::kLogHandled;
  }
  // The selected capture log keeps its old path; only the flag and the
  // two commands change.
  settings.capture_log_present = false;
  ui.EnableLogCommands(false);
  return RunOutcome::kLogHandled;
}

}  // namespace zv
