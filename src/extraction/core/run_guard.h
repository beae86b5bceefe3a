// What every run that writes accumulation files does before anything
// else (the extraction run, and any other that stores messages): a file
// size limit becomes a write error instead of killing the program
// mid-write (IgnoreFileSizeSignal), the workspace lock is taken so that no
// second run works in the same directory, and what an interrupted run wrote is
// put back.
#pragma once

#include <functional>
#include <optional>

#include "foundation/core/user_interface.h"
#include "foundation/core/workspace_lock.h"
#include "settings/core/profile.h"

namespace zv {

struct Settings;

// Takes *lock for the run and restores the interrupted scans. False when
// the run must stop: another run holds the lock ("ほかの抽出処理が実行中
// です") or the lock file cannot be used, or an interrupted scan could
// not be put back; the box has been shown.
bool BeginWorkspaceRun(const Settings& settings, UserInterface& ui,
                       WorkspaceLock* lock);

// Restores the interrupted scans of the workspace's work directory:
// only a journal of this work directory whose file is the accumulation
// file of one of the entries (for the journal's date). Call it with the
// workspace lock held exclusively. False (after its box) when a journal
// was there and not restored: a run must not begin.
bool RestoreInterruptedScans(const Settings& settings, UserInterface& ui);

// What an export does first: takes *lock shared beside other exports,
// restoring the interrupted scans when it can take the lock alone. False
// after its box when a run holds the lock, the lock file cannot be used,
// or a journal says a scan's file is not whole: none of its messages may
// leave the workspace then.
bool BeginWorkspaceExport(const Settings& settings, UserInterface& ui,
                          WorkspaceLock* lock);

// The preamble of extract, import and export, said once.
enum class RunKind {
  kStore,   // extract and import: they write accumulation files
  kExport,  // reads them beside other exports
};

struct Preflight {
  WorkspaceLock lock;  // held to the run's end
  // A storing run's keyword file, read once for the whole run (reading
  // it again for each of up to 999 entries of a set took longer than
  // the scans of a short log) and checked.
  std::optional<ProfileBatch> keyword_file;
};

// A storing run: BeginWorkspaceRun, the keyword counts checked, then
// `before_keywords` (the extraction's checks of its log; none: nothing),
// then the keyword file read and checked. An export:
// BeginWorkspaceExport. False, after the box, when the run must not
// begin.
bool PreflightRun(const Settings& settings, UserInterface& ui, RunKind kind,
                  Preflight* run,
                  const std::function<bool()>& before_keywords = {});

// At the desktop program's start-up: restores the interrupted scans of
// the workspace, with its lock held for the time; nothing while another
// program's run holds it (that run restored them when it began).
void RestoreAtStartup(const Settings& settings, UserInterface& ui);

}  // namespace zv
