#include "import/core/import_run.h"

#include <string>

#include "extraction/core/index_cache.h"
#include "extraction/core/own_files.h"
#include "extraction/core/run_guard.h"
#include "extraction/core/run_messages.h"
#include "import/core/import_messages.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

// Turns the scans' byte counts into the share of the whole import done:
// every log weighs its size, every pass over a log the same share of it.
class ImportMeter {
 public:
  explicit ImportMeter(std::span<const ImportLog> logs) : logs_(logs) {
    for (const ImportLog& log : logs) total_bytes_ += log.size;
  }

  void BeginLog(std::size_t index, std::size_t scans_per_log) {
    if (index > 0) bytes_before_ += logs_[index - 1].size;
    index_ = index;
    scans_per_log_ = scans_per_log;
    scan_ = -1;
  }

  // The scan loop's report: (0, 0) opens each pass.
  ImportProgress Report(std::uint64_t read, std::uint64_t total) {
    if (read == 0 && total == 0) {
      ++scan_;
      scanned_ += last_read_;
      last_read_ = 0;
    } else {
      last_read_ = read;
    }
    ImportProgress p;
    p.log_index = index_;
    p.log_count = logs_.size();
    p.log = &logs_[index_];
    p.bytes_scanned = scanned_ + last_read_;
    const double scan_share = total == 0 ? 0.0 : double(read) / double(total);
    const double in_log = scans_per_log_ == 0
                              ? 0.0
                              : (double(scan_ < 0 ? 0 : scan_) + scan_share) /
                                    double(scans_per_log_);
    if (total_bytes_ > 0) {
      p.done = (double(bytes_before_) + in_log * double(logs_[index_].size)) /
               double(total_bytes_);
    } else {
      p.done = (double(index_) + in_log) / double(logs_.size());
    }
    return p;
  }

 private:
  std::span<const ImportLog> logs_;
  std::size_t scans_per_log_ = 0;  // passes over the log
  std::uint64_t total_bytes_ = 0;
  std::uint64_t bytes_before_ = 0;
  std::size_t index_ = 0;
  long scan_ = -1;
  std::uint64_t scanned_ = 0;
  std::uint64_t last_read_ = 0;
};

}  // namespace

bool ImportMayStart(const Settings& settings, UserInterface& ui) {
  if (!CheckKeywordCounts(settings, ui)) return false;
  const ProfileBatch keyword_file(settings.keyword_file);
  return CheckKeywordFile(settings, keyword_file, ui);
}

ImportOutcome RunImport(const Settings& settings,
                        std::span<const ImportLog> logs, UserInterface& ui,
                        const ImportHooks& hooks, ImportSummary* summary) {
  ImportSummary own;
  ImportSummary& sum = summary ? *summary : own;
  sum = ImportSummary{};
  // The start of every run that stores messages: the workspace lock,
  // held to the import's end, what an interrupted run wrote put back,
  // the keyword counts and the keyword file checked.
  Preflight run;
  if (!PreflightRun(settings, ui, RunKind::kStore, &run))
    return ImportOutcome::kStopped;
  const ProfileBatch& keyword_file = *run.keyword_file;
  ImportMeter meter(logs);
  // The month's files take log after log: their indexes are kept from
  // scan to scan instead of being read from the files again each time.
  IndexCache index_cache;
  Settings dated = settings;
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const ImportLog& log = logs[i];
    // The log's own date stands for the clock of its run, as --now sets
    // both dates of an extract run.
    dated.system_date = LogDateText(log.date);
    dated.base_date = dated.system_date;
    meter.BeginLog(i, ScanPassCount(dated, keyword_file));
    RunHooks run_hooks;
    bool scanned_some = false;  // of this log
    run_hooks.stop = hooks.stop;
    run_hooks.index_cache = &index_cache;
    if (hooks.progress) {
      run_hooks.progress = [&](KeywordSet, int, std::uint64_t read,
                               std::uint64_t total) {
        hooks.progress(meter.Report(read, total));
      };
    }
    run_hooks.entry_done = [&](const EntryScan& scan) {
      if (!scan.absent) scanned_some = true;
      sum.stored += scan.report.stored;
      sum.skipped += scan.report.skipped;
      if (hooks.entry_done) hooks.entry_done(log, scan);
    };
    // A file of the workspace itself (an accumulation file of the log's
    // month among them) would be read while it is written.
    if (IsOwnFile(dated, keyword_file, log.path)) {
      ++sum.files_skipped;
      if (hooks.log_skipped)
        hooks.log_skipped({log.path, SkipReason::kOwnFile});
      continue;
    }
    EntryScan failed;
    const int result =
        ScanCaptureLog(dated, keyword_file, log.path, run_hooks, &failed);
    if (result == kScansStopped) {
      sum.last_log_partly = scanned_some;
      ui.ShowMessage(ImportCancelledBox());
      return ImportOutcome::kCancelled;
    }
    if (result == kScanLogError) {
      ++sum.files_skipped;
      if (hooks.log_skipped)
        hooks.log_skipped({log.path, SkipReason::kUnreadable});
      continue;
    }
    if (result != kScanDone) {
      ui.ShowMessage(ScanFailureBox(failed));
      return ImportOutcome::kStopped;
    }
    ++sum.logs;
  }
  return ImportOutcome::kImported;
}

}  // namespace zv
