#include "extraction/core/extraction_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "extraction/core/own_files.h"
#include "extraction/core/run_guard.h"
#include "extraction/core/run_messages.h"
#include "extraction/core/scan_pass.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

// What tells two accumulation files apart: the file's device and inode
// where it is there (two names of one file are one), its path else.
std::string FileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  return "/" + path;
}

// The entries of one pass over the log: from `from` on, up to the
// first whose file an entry before it in the pass writes (it sees that
// entry's messages only in a pass after it), the first later one in
// store mode "NEW" (its file is emptied as the pass begins: were an
// entry before it to fail, it would have run), or kMaxPassEntries. The
// end of the pass.
std::size_t PassEnd(const Settings& settings,
                    const std::vector<RunEntry>& entries, std::size_t from) {
  std::vector<std::string> files;
  std::size_t end = from;
  for (; end < entries.size(); ++end) {
    const RunEntry& entry = entries[end];
    if (!entry.line) continue;
    if (files.size() == kMaxPassEntries) break;
    if (!files.empty() &&
        SplitEntryLine(*entry.line, SetFieldCount(entry.set)).back() ==
            kStoreModeNew)
      break;
    const std::string file = FileIdentity(EntryAccumulationPath(
        *entry.line, entry.set, settings.accumulation_directory,
        settings.system_date));
    if (std::find(files.begin(), files.end(), file) != files.end()) break;
    files.push_back(file);
  }
  return end;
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

std::size_t ScanPassCount(const Settings& settings,
                          const ProfileBatch& keyword_file) {
  const std::vector<RunEntry> entries = RunEntries(settings, keyword_file);
  std::size_t passes = 0;
  for (std::size_t at = 0; at < entries.size();) {
    while (at < entries.size() && !entries[at].line) ++at;
    if (at == entries.size()) break;
    at = PassEnd(settings, entries, at);
    ++passes;
  }
  return passes;
}

int ScanCaptureLog(const Settings& settings, const ProfileBatch& keyword_file,
                   std::string_view log, const RunHooks& hooks,
                   EntryScan* failed) {
  const std::vector<RunEntry> entries = RunEntries(settings, keyword_file);
  const auto absent = [&hooks](const RunEntry& entry) {
    // A count beyond the entries the file holds: pass them over.
    EntryScan scan;
    scan.set = entry.set;
    scan.number = entry.number;
    scan.absent = true;
    if (hooks.entry_done) hooks.entry_done(scan);
  };
  std::size_t at = 0;
  while (at < entries.size()) {
    if (!entries[at].line) {
      absent(entries[at++]);
      continue;
    }
    // A stop asked for waits for the pass that runs: only here, between
    // two passes, is no accumulation file half written.
    if (hooks.stop && hooks.stop()) return kScansStopped;
    const std::size_t end = PassEnd(settings, entries, at);
    std::vector<PassEntry> pass;
    for (std::size_t i = at; i < end; ++i) {
      if (!entries[i].line) continue;
      PassEntry scan;
      scan.set = entries[i].set;
      scan.entry_line = *entries[i].line;
      pass.push_back(scan);
    }
    const RunEntry& first = entries[at];
    ScanSetup setup;
    setup.accumulation_dir = settings.accumulation_directory;
    setup.work_dir = settings.work_directory;
    setup.system_date = settings.system_date;
    setup.index_cache = hooks.index_cache;
    setup.write_faults = hooks.write_faults;
    if (hooks.progress) {
      hooks.progress(first.set, first.number, 0, 0);
      setup.progress = [&hooks, &first](std::uint64_t read,
                                        std::uint64_t total) {
        hooks.progress(first.set, first.number, read, total);
      };
    }
    const std::size_t failed_at = ScanPass(setup, log, pass);
    // Reported in entry order once the pass is over, up to the one that
    // failed.
    std::size_t scanned = 0;
    for (; at < end; ++at) {
      const RunEntry& entry = entries[at];
      if (!entry.line) {
        absent(entry);
        continue;
      }
      const PassEntry& done = pass[scanned];
      EntryScan scan;
      scan.set = entry.set;
      scan.number = entry.number;
      scan.title = EntryTitle(*entry.line, entry.set);
      scan.result = done.result;
      scan.report = done.report;
      if (scanned++ == failed_at) {
        if (failed) *failed = scan;
        return scan.result;
      }
      if (hooks.entry_done) hooks.entry_done(scan);
    }
  }
  return kScanDone;
}

RunOutcome RunExtraction(Settings& settings, UserInterface& ui,
                         const Clock& clock, const RunHooks& hooks) {
  const std::string log = settings.capture_log;
  const auto log_usable = [&] {
    // A path the record cannot hold is a log that cannot be found.
    const int dos_error =
        PathFits(log) ? FileExistenceCode(log) : kFileNotFound;
    if (dos_error != 0) {
      ui.ShowMessage(LogUnreachableBox(dos_error, log));
      return false;
    }
    if (IsOwnFile(settings, log)) {  // never renamed or deleted as a log
      ui.ShowMessage(NotALogBox(log));
      return false;
    }
    return true;
  };
  Preflight run;
  if (!PreflightRun(settings, ui, RunKind::kStore, &run, log_usable))
    return RunOutcome::kStopped;
  const ProfileBatch& keyword_file = *run.keyword_file;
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
