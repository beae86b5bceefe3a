#include "extraction/core/run_guard.h"

#include <csignal>

#include "extraction/core/run_messages.h"
#include "settings/core/settings.h"

namespace zv {

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool BeginWorkspaceRun(const Settings& settings, UserInterface& ui,
                       WorkspaceLock* lock) {
  IgnoreFileSizeSignal();
  if (!lock->TryAcquire(settings.start_directory)) {
    ui.ShowMessage(lock->error().empty() ? RunBusyBox()
                                         : WorkFileErrorBox(WorkspaceLockPath(
                                               settings.start_directory)));
    return false;
  }
  return true;
}

}  // namespace zv
