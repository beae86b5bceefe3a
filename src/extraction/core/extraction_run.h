// The extraction run: checks the keyword counts (as numbers), the
// selected capture log and the keyword file (readable, holding one of
// the entries the counts name), asks for consent (only OK counts), runs
// the mail scan, every board scan and every other scan in that order,
// and then renames, keeps or deletes the capture log as the after-run
// handling says. Synchronous; progress comes from the scan loop through
// the hooks. The checks and the scans of one log are functions of their
// own, which the archive import runs too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extraction/core/scanners.h"
#include "foundation/core/user_interface.h"
#include "settings/core/keyword_sets.h"

namespace zv {

struct Settings;
class Clock;
class ProfileBatch;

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
  // Before each pass over the log (one for several entries, named by its
  // first: read and total 0), and from its loop: bytes of the log read
  // so far.
  std::function<void(KeywordSet set, int number, std::uint64_t read,
                     std::uint64_t total)>
      progress;
  // After each entry, in entry order, once its pass is over (no file is
  // half written then): scanned with success, or skipped as absent.
  std::function<void(const EntryScan&)> entry_done;
  // Before each pass: true ends the scans there (kScansStopped).
  std::function<bool()> stop;
  // Kept by a run over many logs (the import) for all their scans.
  IndexCache* index_cache = nullptr;
  // Of the disk the scans write to; none: the real one.
  WriteFaults* write_faults = nullptr;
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

// One entry of the keyword file as a run goes through them.
struct RunEntry {
  KeywordSet set = KeywordSet::kMail;
  int number = 0;
  std::optional<std::string> line;  // absent: the file does not hold it
};

// Mail entry 1 (when Mal is above 0), board entries 1 to Msg, other
// entries 1 to Oth, in that order.
std::vector<RunEntry> RunEntries(const Settings& settings,
                                 const ProfileBatch& keyword_file);

// The display title of an entry line; the accumulation file its scan
// reaches on the given date.
std::string EntryTitle(std::string_view entry_line, KeywordSet set);
std::string EntryAccumulationPath(std::string_view entry_line, KeywordSet set,
                                  std::string_view accumulation_dir,
                                  std::string_view date_text);

// The keyword checks of a run's start, each false after its box: counts
// that name no entry (read as numbers); a keyword file that cannot be
// read, or holds none of the entries the counts name.
bool CheckKeywordCounts(const Settings& settings, UserInterface& ui);
bool CheckKeywordFile(const Settings& settings,
                      const ProfileBatch& keyword_file, UserInterface& ui);

// What ScanCaptureLog returns when hooks.stop ended it before a scan.
inline constexpr int kScansStopped = 0;

// The scans of one capture log as a run makes them: the mail scan
// (entry 1, when Mal is above 0), every board entry and every other
// entry, dated by settings.system_date, each reported through the
// hooks; the files they write are those of the scans one by one in that
// order. The log is read once for as many entries as it can be (a pass,
// ScanPass): an entry whose file an entry of the pass writes waits for
// the next pass. kScanDone after the last; the result code of the first
// failed scan, whose later scans leave nothing; or kScansStopped. A
// failed scan's entry goes to *failed when given.
int ScanCaptureLog(const Settings& settings, const ProfileBatch& keyword_file,
                   std::string_view log, const RunHooks& hooks,
                   EntryScan* failed = nullptr);

// How many passes ScanCaptureLog makes over a log with these settings.
std::size_t ScanPassCount(const Settings& settings,
                          const ProfileBatch& keyword_file);

// The "抽出エラー" box of a failed scan, naming the file it could not use
// and why, when the scan said.
MessageBoxRequest ScanFailureBox(const EntryScan& scan);

RunOutcome RunExtraction(Settings& settings, UserInterface& ui,
                         const Clock& clock, const RunHooks& hooks = {});

}  // namespace zv
