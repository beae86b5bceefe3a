#include "extraction/core/scan_pass.h"

#include <memory>
#include <vector>

#include "extraction/core/scan_journal.h"
#include "extraction/core/scan_session.h"
#include "foundation/core/shared_text.h"

namespace zv {

namespace {

ScanType TypeOf(KeywordSet set) {
  switch (set) {
    case KeywordSet::kMail:
      return MailScanType();
    case KeywordSet::kBoard:
      return BoardScanType();
    case KeywordSet::kOther:
      break;
  }
  return OtherScanType();
}

struct Scan {
  ScanSession session;
  std::unique_ptr<ScanLoop> loop;
  bool done = false;
};

}  // namespace

std::size_t ScanPass(const ScanSetup& setup, std::string_view capture_log,
                     std::span<PassEntry> entries) {
  SharedText log;  // before the sessions: they read from it to their end
  log.Open(capture_log);
  PassJournal journal(setup.work_dir, setup.system_date);
  // Opened in entry order up to the first that cannot be: that one
  // fails, and those after it do not run.
  std::size_t failed = entries.size();
  std::vector<std::unique_ptr<Scan>> scans;
  for (std::size_t i = 0; i < entries.size() && failed == entries.size(); ++i) {
    const ScanType type = TypeOf(entries[i].set);
    auto scan = std::make_unique<Scan>();
    entries[i].result =
        scan->session.Open(setup, *type.kind, &log, capture_log,
                           entries[i].entry_line, &entries[i].report, &journal);
    if (entries[i].result != kScanDone) {
      failed = i;
      break;
    }
    scan->loop = type.make_loop();
    scans.push_back(std::move(scan));
  }
  // A "NEW" file is emptied once the journal names it.
  std::size_t running = scans.size();
  for (std::size_t i = 0; i < running; ++i) {
    if (!scans[i]->session.fresh()) continue;
    entries[i].result = scans[i]->session.Empty();
    if (entries[i].result != kScanDone) {
      failed = i;
      running = i;
    }
  }
  // Every scan takes the block read, then the next is read.
  for (;;) {
    bool waiting = false;
    for (std::size_t i = 0; i < running; ++i) {
      Scan& scan = *scans[i];
      if (!scan.done) scan.done = scan.loop->Run(scan.session);
      waiting = waiting || !scan.done;
    }
    if (!waiting) break;
    log.ReadOn();
    if (setup.progress) setup.progress(log.bytes_read(), log.size());
  }
  for (std::size_t i = 0; i < running; ++i) {
    entries[i].result = scans[i]->session.Close();
    if (entries[i].result != kScanDone && failed > i) failed = i;
  }
  for (std::size_t i = running; i < scans.size(); ++i)
    scans[i]->session.Close();  // not run
  // The failed scan's file, and those of the scans after it, as they
  // were before the pass; the scans after it leave no trace.
  bool all_cut = true;
  for (std::size_t i = failed; i < scans.size(); ++i)
    all_cut = scans[i]->session.CutBack(i > failed) && all_cut;
  for (std::size_t i = failed + 1; i < entries.size(); ++i) {
    entries[i].result = 0;
    entries[i].report = ScanReport{};
  }
  if (all_cut) journal.End();  // else it stays for the next start
  if (failed == entries.size() && setup.progress) {
    const std::uint64_t total =
        log.size() > log.bytes_read() ? log.size() : log.bytes_read();
    setup.progress(total, total);
  }
  return failed;
}

int ScanOneEntry(KeywordSet set, const ScanSetup& setup,
                 std::string_view capture_log, std::string_view entry_line,
                 ScanReport* report) {
  PassEntry entry;
  entry.set = set;
  entry.entry_line = entry_line;
  ScanPass(setup, capture_log, std::span<PassEntry>(&entry, 1));
  if (report) *report = entry.report;
  return entry.result;
}

}  // namespace zv
