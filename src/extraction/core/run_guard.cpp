/*
 * Decides whether work may begin in a workspace. A storing run takes the workspace lock
 * exclusively and an export ends up sharing it, but interrupted scans are put back only under the
 * exclusive lock, before anything new is stored or exported. PreflightRun chooses between the two
 * by kind and, for storing runs, goes on to the keyword checks. The lock lives in the caller's
 * object, so it lasts beyond these calls.
 */
#include "extraction/core/run_guard.h"

#include <sys/stat.h>

#include "extraction/core/extraction_run.h"
#include "extraction/core/run_messages.h"
#include "extraction/core/scan_journal.h"
#include "extraction/core/scanners.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

// The box of a lock that could not be taken.
void ShowLockRefused(const Settings& settings, const WorkspaceLock& lock,
                     UserInterface& ui) {
  // An empty error means someone else holds the lock; otherwise the lock file itself could not be
  // used.
  if (lock.error().empty()) {
    ui.ShowMessage(RunBusyBox());
    return;
  }
  ui.ShowMessage(ScanErrorBox(
      kScanIndexError,
      WorkspaceLockPath(settings.start_directory) + " (" + lock.error() + ")"));
}

}  // namespace

bool RestoreInterruptedScans(const Settings& settings, UserInterface& ui) {
  // Asked for each file the journal names; one refusal leaves them all untouched. Paths are built
  // with the record's date, not today's, so a scan cut off before midnight still matches its file
  // the next day.
  const auto ours = [&settings](const JournalRecord& record) {
    // Built inside the check, so a start that finds no journal skips it.
    const ProfileBatch keyword_file(settings.keyword_file);
    for (const RunEntry& entry : RunEntries(settings, keyword_file)) {
      if (entry.line && EntryAccumulationPath(*entry.line, entry.set,
                                              settings.accumulation_directory,
                                              record.date) == record.file)
        return true;
    }
    return false;
  };
  return ReportJournalRestore(RestoreScanJournal(settings.work_directory, ours),
                              ui);
}

bool BeginWorkspaceRun(const Settings& settings, UserInterface& ui,
                       WorkspaceLock* lock) {
  IgnoreFileSizeSignal();
  if (!lock->TryAcquire(settings.start_directory)) {
    ShowLockRefused(settings, *lock, ui);
    return false;
  }
  return RestoreInterruptedScans(settings, ui);
}

bool BeginWorkspaceExport(const Settings& settings, UserInterface& ui,
                          WorkspaceLock* lock) {
  IgnoreFileSizeSignal();
  if (lock->TryAcquire(settings.start_directory)) {
    // Alone in the workspace: what a killed run left is put back first,
    // as every run does, and then other exports may join.
    if (!RestoreInterruptedScans(settings, ui)) return false;
    // If sharing fails, control falls through to the shared attempt below.
    if (lock->Share()) return true;
  } else if (!lock->error().empty()) {
    // A lock that is merely held is no refusal yet: its holder may be another export.
    ShowLockRefused(settings, *lock, ui);
    return false;
  }
  // Beside another export (it restored what there was), or a run.
  if (!lock->TryAcquire(settings.start_directory, LockMode::kShared)) {
    ShowLockRefused(settings, *lock, ui);
    return false;
  }
  // A journal still there names a file whose last scan never ended.
  const std::string journal =
      JoinPath(settings.work_directory, kScanJournalName);
  // A shared lock does not permit restoring, so a journal found here is only reported.
  struct stat st {};
  if (::lstat(journal.c_str(), &st) != 0) return true;
  ui.ShowMessage(ScanJournalLeftBox(journal));
  lock->Release();
  return false;
}

bool PreflightRun(const Settings& settings, UserInterface& ui, RunKind kind,
                  Preflight* run,
                  const std::function<bool()>& before_keywords) {
  if (kind == RunKind::kExport)
    return BeginWorkspaceExport(settings, ui, &run->lock);
  // A failure after this returns with run->lock still taken; giving it up is left to its owner.
  if (!BeginWorkspaceRun(settings, ui, &run->lock)) return false;
  if (!CheckKeywordCounts(settings, ui)) return false;
  if (before_keywords && !before_keywords()) return false;
  run->keyword_file.emplace(settings.keyword_file);
  return CheckKeywordFile(settings, *run->keyword_file, ui);
}

void RestoreAtStartup(const Settings& settings, UserInterface& ui) {
  WorkspaceLock lock;
  // Start-up goes on whatever the outcome: a refused lock passes without a box, and a failed
  // restore has shown its own.
  if (lock.TryAcquire(settings.start_directory))
    RestoreInterruptedScans(settings, ui);
}

}  // namespace zv
