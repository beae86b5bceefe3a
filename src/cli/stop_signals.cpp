#include "cli/stop_signals.h"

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

StopSignalsLetThrough::StopSignalsLetThrough() {
  const sigset_t set = StopSignals();
  sigprocmask(SIG_UNBLOCK, &set, &old_);
}

StopSignalsLetThrough::~StopSignalsLetThrough() {
  sigprocmask(SIG_SETMASK, &old_, nullptr);
}

}  // namespace zv::cli
