// The extraction run: checks the keyword counts (as numbers), the
// selected capture log and the keyword file (readable, holding one of
// the entries the counts name), asks for consent (only OK counts), runs
// the mail scan, every board scan and every other scan in that order,
// and then renames, keeps or deletes the capture log as the after-run
// handling says. Synchronous; progress comes from the scan loop through
// the hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "extraction/core/scanners.h"
#include "settings/core/keyword_sets.h"
#include "ui-support/core/user_interface.h"

namespace zv {

struct Settings;
class Clock;

// One entry the run went through.
struct EntryScan {
  KeywordSet set = KeywordSet::kMail;
  int number = 0;       // 1-based entry number in its set
  bool absent = false;  // the keyword file does not hold it: skipped
  std::string title;    // display title, Shift-JIS
  int result = 0;       // the scan's result code (0 when absent)
  ScanReport report;
};

struct RunHooks {
  // Before each scan, and from its loop: bytes of the log read so far.
  std::function<void(KeywordSet set, int number, std::uint64_t read,
                     std::uint64_t total)>
      progress;
  // After each entry: scanned with success, or skipped as absent.
  std::function<void(const EntryScan&)> entry_done;
};

enum class RunOutcome {
  kStopped,        // a check, Cancel at the start or a failed scan
  kLogHandled,     // renamed, kept or deleted as the settings ask
  kLogNotHandled,  // the rename or delete was declined or failed
};

// The run's own result: 0 when it stopped before or during the scans,
// 1 when it reached the after-run handling.
inline int RunResult(RunOutcome outcome) {
  return outcome == RunOutcome::kStopped ? 0 : 1;
}

RunOutcome RunExtraction(Settings& settings, UserInterface& ui,
                         const Clock& clock, const RunHooks& hooks = {});

}  // namespace zv
