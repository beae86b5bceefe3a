// One pass over a capture log for several entries: the log is read and
// marked once, block by block, and every entry's scan takes each block
// in turn while it is in the processor's cache. The files each scan
// writes are exactly those of the scans one by one in entry order, so
// long as no two entries of a pass write one file (the run's planner
// puts such an entry into the next pass).
//
// One journal covers the pass: written before its first write (a "NEW"
// file emptied, the first message appended), never when it stores
// nothing. Failures keep to the order of the entries: the first failed
// entry gives the result; the files of the entries before it keep what
// they stored, its file and those of the entries after it are cut back
// (a file that one of those made is removed), as if those scans had not
// run.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "extraction/core/index_cache.h"
#include "extraction/core/scanners.h"
#include "settings/core/keyword_sets.h"

namespace zv {

// The most entries of a pass: the run's index cache keeps so many
// files, and every scan of a pass holds one of them.
inline constexpr std::size_t kMaxPassEntries = IndexCache::kMaxEntries;

struct PassEntry {
  KeywordSet set = KeywordSet::kMail;
  std::string_view entry_line;
  ScanReport report;
  int result = 0;  // the scan's result code; 0: not run
};

// The pass over capture_log for the entries (at most kMaxPassEntries,
// their accumulation files all different); setup.progress is called
// with the bytes of the log read. The index of the first entry that
// failed, or entries.size() when none did.
std::size_t ScanPass(const ScanSetup& setup, std::string_view capture_log,
                     std::span<PassEntry> entries);

// A pass of one entry: its result code.
int ScanOneEntry(KeywordSet set, const ScanSetup& setup,
                 std::string_view capture_log, std::string_view entry_line,
                 ScanReport* report);

}  // namespace zv
