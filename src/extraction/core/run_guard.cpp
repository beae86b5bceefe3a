#include "extraction/core/run_guard.h"

#include "extraction/core/run_messages.h"
#include "extraction/core/scan_journal.h"
#include "extraction/core/scanners.h"
#include "foundation/core/file_system.h"
#include "settings/core/settings.h"

namespace zv {

bool BeginWorkspaceRun(const Settings& settings, UserInterface& ui,
                       WorkspaceLock* lock) {
  IgnoreFileSizeSignal();
  if (!lock->TryAcquire(settings.start_directory)) {
    ui.ShowMessage(
        lock->error().empty()
            ? RunBusyBox()
            : ScanErrorBox(kScanIndexError,
                           WorkspaceLockPath(settings.start_directory)));
    return false;
  }
  return RestoreInterruptedScans(settings.work_directory, ui);
}

void RestoreAtStartup(const Settings& settings, UserInterface& ui) {
  WorkspaceLock lock;
  if (lock.TryAcquire(settings.start_directory))
    RestoreInterruptedScans(settings.work_directory, ui);
}

}  // namespace zv
