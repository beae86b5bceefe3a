/*
 * Blocks, opens and drains one fixed set of signals through the signal mask. Both guards save the
 * mask they find and put it back at the end, so nested guards must end in reverse order.
 */
#include "cli/stop_signals.h"

#include <ctime>
#include <initializer_list>

namespace zv::cli {

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGQUIT);
  return set;
}

}  // namespace

HeldStopSignals::HeldStopSignals() {
  const sigset_t set = StopSignals();
  sigprocmask(SIG_BLOCK, &set, &old_);
}

HeldStopSignals::~HeldStopSignals() {
  sigprocmask(SIG_SETMASK, &old_, nullptr);
}

bool TakeHeldStopSignal() {
  sigset_t waiting;
  if (sigpending(&waiting) != 0) return false;
  const sigset_t stops = StopSignals();
  sigset_t take;
  sigemptyset(&take);
  bool any = false;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (sigismember(&waiting, sig) == 1 && sigismember(&stops, sig) == 1) {
      sigaddset(&take, sig);
      any = true;
    }
  }
  if (!any) return false;
  // The zero timeout makes sigtimedwait poll: each call consumes one pending signal and fails when
  // none is left, so SIGINT and SIGTERM waiting together are both taken.
  const timespec now{0, 0};
  while (sigtimedwait(&take, nullptr, &now) > 0) {
  }
  return true;
}

StopSignalsLetThrough::StopSignalsLetThrough() {
  const sigset_t set = StopSignals();
  sigprocmask(SIG_UNBLOCK, &set, &old_);
}

StopSignalsLetThrough::~StopSignalsLetThrough() {
  sigprocmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace zv::cli
