// The archive import: every capture log found, oldest first, scanned as
// a run scans the selected log (the mail scan, every board entry, every
// other entry), each dated by its own name: its date is the system date
// of its scans, for the accumulation file names and the header lines.
// There is no question before and no after-run handling: an import
// never renames, deletes or writes a capture log.
//
// It begins as every run that stores messages begins: the workspace lock
// taken for its whole time (another run in the workspace stops it with
// "ほかの抽出処理が実行中です"), what an interrupted run wrote put back,
// and the keyword checks.
//
// A log that cannot be read to its end, or that is one of the
// workspace's own files (a settings, accumulation or work file), is named
// through the hooks and passed over (what its earlier scans stored stays); a
// write, index or accumulation error stops the import with its box, the failed
// scan cut back, the logs before it kept imported. A stop asked for through the
// hooks acts between two scans. The index files of the work directory are
// written once, when the scans end (one that cannot be written stops the
// import with its box). Synchronous: the desktop program runs it
// on a thread of its own, with a user interface that passes the boxes to
// the window thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "extraction/core/extraction_run.h"
#include "foundation/core/user_interface.h"
#include "import/core/log_discovery.h"

namespace zv {

struct Settings;

struct ImportSummary {
  std::size_t logs = 0;  // logs scanned to their end
  // A stop between two scans of a log: the log's scans before it have
  // stored their messages (counted in stored and skipped).
  bool last_log_partly = false;
  std::uint64_t stored = 0;       // messages appended
  std::uint64_t skipped = 0;      // messages the files held already
  std::size_t files_skipped = 0;  // logs that could not be read
};

// Where the import stands, for a progress display.
struct ImportProgress {
  std::size_t log_index = 0;  // of the log being scanned, from 0
  std::size_t log_count = 0;
  const ImportLog* log = nullptr;
  double done = 0;                  // share of the whole work, 0 to 1
  std::uint64_t bytes_scanned = 0;  // log bytes read by all scans so far
};

struct ImportHooks {
  std::function<void(const ImportProgress&)> progress;
  // After each entry of a log: scanned with success, or absent.
  std::function<void(const ImportLog&, const EntryScan&)> entry_done;
  // A log that could not be read to its end.
  std::function<void(const SkippedFile&)> log_skipped;
  // Asked before each scan: true stops the import there.
  std::function<bool()> stop;
  // Of the disk the scans and the index files write to; none: the real
  // one.
  WriteFaults* write_faults = nullptr;
};

enum class ImportOutcome {
  kImported,   // every log went through (some may have been skipped)
  kCancelled,  // a stop was asked for: the logs before it stay imported
  kStopped,    // a check or a failed scan stopped it, with its box
};

// The keyword checks a run makes before its scans, for a front end that
// asks before it starts (RunImport makes them again, once it holds the
// workspace lock). False after the box that stopped it.
bool ImportMayStart(const Settings& settings, UserInterface& ui);

ImportOutcome RunImport(const Settings& settings,
                        std::span<const ImportLog> logs, UserInterface& ui,
                        const ImportHooks& hooks, ImportSummary* summary);

}  // namespace zv
