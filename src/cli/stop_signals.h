// Keeps Ctrl-C, a hang-up and a plain kill from stopping zorvik-cli in the
// middle of a scan, where the accumulation file would keep half a message
// that every later run then skips as stored. While held, such a signal
// waits; it takes effect when the scan is over or at the next message box
// or question, where no file is half written, and the capture log is then
// left as it was.
#pragma once

#include <signal.h>

namespace zv::cli {

class HeldStopSignals {
 public:
  HeldStopSignals();
  ~HeldStopSignals();
  HeldStopSignals(const HeldStopSignals&) = delete;
  HeldStopSignals& operator=(const HeldStopSignals&) = delete;

 private:
  sigset_t old_;
};

// Lets held stop signals through for its lifetime (a waiting one acts at
// once), then holds them again as before.
class StopSignalsLetThrough {
 public:
  StopSignalsLetThrough();
  ~StopSignalsLetThrough();
  StopSignalsLetThrough(const StopSignalsLetThrough&) = delete;
  StopSignalsLetThrough& operator=(const StopSignalsLetThrough&) = delete;

 private:
  sigset_t old_;
};

// While the signals are held: takes a stop signal that waits, so that it
// never acts, and returns true; false when none waits. An import asks
// between two scans and ends there.
bool TakeHeldStopSignal();

}  // namespace zv::cli
