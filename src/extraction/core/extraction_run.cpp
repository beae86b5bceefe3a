#include "extraction/core/extraction_run.h"

#include <optional>
#include <string_view>
#include <utility>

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

Scanner ScannerOf(KeywordSet set) {
  switch (set) {
    case KeywordSet::kMail:
      return &ExtractMail;
    case KeywordSet::kBoard:
      return &ExtractBoardMessages;
    case KeywordSet::kOther:
      break;
  }
  return &ExtractOtherMessages;
}

}  // namespace

std::vector<RunEntry> RunEntries(const Settings& settings,
                                 const ProfileBatch& keyword_file) {
  // Only mail entry 1 is read, whatever the count.
  const std::pair<KeywordSet, int> counts[] = {
      {KeywordSet::kMail, CountValue(settings.mail_count) > 0 ? 1 : 0},
      {KeywordSet::kBoard, CountValue(settings.board_count)},
      {KeywordSet::kOther, CountValue(settings.other_count)},
  };
  std::vector<RunEntry> entries;
  for (const auto& [set, count] : counts) {
    for (int n = 1; n <= count; ++n)
      entries.push_back({set, n, ReadEntry(keyword_file, set, n)});
  }
  return entries;
}

bool CheckKeywordCounts(const Settings& settings, UserInterface& ui) {
  // The counts are numbers: "00", "abc" and "-1" name no entries either.
  if (CountValue(settings.mail_count) <= 0 &&
      CountValue(settings.board_count) <= 0 &&
      CountValue(settings.other_count) <= 0) {
    ui.ShowMessage(NoKeywordsBox());
    return false;
  }
  return true;
}

bool CheckKeywordFile(const Settings& settings,
                      const ProfileBatch& keyword_file, UserInterface& ui) {
  // A keyword file that is there but cannot be read is not one without
  // entries: the run would store nothing and then rename or delete the
  // log all the same.
  if (!keyword_file.loaded()) {
    ui.ShowMessage(KeywordFileUnreadableBox(settings.keyword_file));
    return false;
  }
  // A run through none of the entries the counts name would only handle
  // the log.
  for (const RunEntry& entry : RunEntries(settings, keyword_file))
    if (entry.line) return true;
  ui.ShowMessage(NoKeywordsBox());
  return false;
}

// The display title of an entry line: the first field of a mail entry,
// the second (after No.) of a board or other entry.
std::string EntryTitle(std::string_view entry_line, KeywordSet set) {
  const auto fields = SplitEntryLine(entry_line, SetFieldCount(set));
  return fields[set == KeywordSet::kMail ? 0 : 1];
}

std::string EntryAccumulationPath(std::string_view entry_line, KeywordSet set,
                                  std::string_view accumulation_dir,
                                  std::string_view date_text) {
  const std::size_t count = SetFieldCount(set);
  const auto fields = SplitEntryLine(entry_line, count);
  return JoinPath(accumulation_dir,
                  ExpandDateTemplate(fields[count - 2], date_text));
}

MessageBoxRequest ScanFailureBox(const EntryScan& scan) {
  if (scan.report.error_path.empty()) return ScanErrorBox(scan.result);
  return ScanErrorBox(
      scan.result, PathWithReason(scan.report.error_path, scan.report.error));
}

int ScanCaptureLog(const Settings& settings, const ProfileBatch& keyword_file,
                   std::string_view log, const RunHooks& hooks,
                   EntryScan* failed) {
  for (const RunEntry& entry : RunEntries(settings, keyword_file)) {
    EntryScan scan;
    scan.set = entry.set;
    scan.number = entry.number;
    if (!entry.line) {
      // A count beyond the entries the file holds: pass them over.
      scan.absent = true;
      if (hooks.entry_done) hooks.entry_done(scan);
      continue;
    }
    // A stop asked for waits for the scan that runs: only here, between
    // two scans, is no accumulation file half written.
    if (hooks.stop && hooks.stop()) return kScansStopped;
    scan.title = EntryTitle(*entry.line, entry.set);
    ScanSetup setup;
    setup.accumulation_dir = settings.accumulation_directory;
    setup.work_dir = settings.work_directory;
    setup.system_date = settings.system_date;
    setup.index_cache = hooks.index_cache;
    setup.write_faults = hooks.write_faults;
    if (hooks.progress) {
      hooks.progress(entry.set, entry.number, 0, 0);
      setup.progress = [&hooks, &entry](std::uint64_t read,
                                        std::uint64_t total) {
        hooks.progress(entry.set, entry.number, read, total);
      };
    }
    scan.result = ScannerOf(entry.set)(setup, log, *entry.line, &scan.report);
    if (scan.result != kScanDone) {
      if (failed) *failed = scan;
      return scan.result;
    }
    if (hooks.entry_done) hooks.entry_done(scan);
  }
  return kScanDone;
}

RunOutcome RunExtraction(Settings& settings, UserInterface& ui,
                         const Clock& clock, const RunHooks& hooks) {
  WorkspaceLock lock;  // held to the run's end
  if (!BeginWorkspaceRun(settings, ui, &lock)) return RunOutcome::kStopped;
  if (!CheckKeywordCounts(settings, ui)) return RunOutcome::kStopped;
  const std::string log = settings.capture_log;
  // A path the record cannot hold is a log that cannot be found.
  const int dos_error = PathFits(log) ? FileExistenceCode(log) : kFileNotFound;
  if (dos_error != 0) {
    ui.ShowMessage(LogUnreachableBox(dos_error, log));
    return RunOutcome::kStopped;
  }
  if (IsOwnFile(settings, log)) {  // never renamed or deleted as a log
    ui.ShowMessage(NotALogBox(log));
    return RunOutcome::kStopped;
  }
  // Read once for the whole run: reading the file again for each of up
  // to 999 entries of a set took longer than the scans of a short log.
  const ProfileBatch keyword_file(settings.keyword_file);
  if (!CheckKeywordFile(settings, keyword_file, ui)) {
    return RunOutcome::kStopped;
  }
  if (ui.ShowMessage(StartQuestionBox()) != MessageAnswer::Ok) {
    return RunOutcome::kStopped;
  }

  ui.SetWaitCursor(true);
  EntryScan failed;
  const int result =
      ScanCaptureLog(settings, keyword_file, log, hooks, &failed);
  ui.SetWaitCursor(false);
  if (result != kScanDone) {
    ui.ShowMessage(ScanFailureBox(failed));
    return RunOutcome::kStopped;
  }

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
