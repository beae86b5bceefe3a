// The three scanners: each streams a capture log once, in line pieces of
// at most 127 bytes, and appends every matching message that its
// accumulation file does not hold yet, behind a header line.
//
//   ExtractMail           mail entry (4 fields), third-line rule,
//                         header "---<<Mail", index "MAIL.IDX"
//   ExtractBoardMessages  board entry (5 fields), first-line rule,
//                         header "---<<Message", index "MSG.IDX"
//   ExtractOtherMessages  other entry (5 fields), third-line rule,
//                         header "---<<Other", index "OTH.IDX"
//
// Store mode "NEW" (exactly) writes the accumulation file anew; anything
// else appends and skips the messages whose number token is a token of
// the index built from the file's content before the scan. A number
// line starts a message when its number is greater than the one stored
// last: by value when both are digits (#10 follows #9).
// Every write is checked: a scan whose accumulation file cannot be
// written returns kScanWriteError and leaves that file as long as it was
// when the scan began. No exceptions leave these functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "extraction/core/index_file.h"

namespace zv {

// Result codes of a scan.
inline constexpr int kScanDone = 1;                // reached the log's end
inline constexpr int kScanIndexError = -1;         // index file not written
inline constexpr int kScanLogError = -2;           // capture log not read
inline constexpr int kScanAccumulationError = -3;  // accumulation not opened
inline constexpr int kScanWriteError = -4;         // accumulation not written

// Called from the scan loop every so often (and once at the end) with
// the bytes of the capture log read so far and its size.
using ScanProgress =
    std::function<void(std::uint64_t bytes_read, std::uint64_t total_bytes)>;

class IndexCache;
class WriteFaults;

// What a scan needs from the settings record.
struct ScanSetup {
  std::string accumulation_dir;  // file-system bytes, no trailing "/"
  std::string work_dir;          // where the index files go
  std::string system_date;       // "MM/DD/YY", for names and header lines
  ScanProgress progress;         // may be empty
  // Kept by a run of many scans into the same files (an import); none:
  // every scan builds its index from the file.
  IndexCache* index_cache = nullptr;
  WriteFaults* write_faults = nullptr;  // of the disk; none: the real one
};

// What a scan did, for the caller's report.
struct ScanReport {
  std::string accumulation_path;  // the expanded path, also on failure
  std::uint64_t stored = 0;       // messages appended
  std::uint64_t skipped = 0;      // messages the index already held
  // A failed scan: the file it could not use, and why (an errno value or
  // kNotRegularFile; 0 when the reason is not known).
  std::string error_path;
  int error = 0;
};

// entry_line: the entry as the keyword file's readers give it (fields
// joined by commas; a run of commas is one separator).
int ExtractMail(const ScanSetup& setup, std::string_view capture_log,
                std::string_view entry_line, ScanReport* report = nullptr);
int ExtractBoardMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line,
                         ScanReport* report = nullptr);
int ExtractOtherMessages(const ScanSetup& setup, std::string_view capture_log,
                         std::string_view entry_line,
                         ScanReport* report = nullptr);

// Names of the index files in the work directory.
inline constexpr std::string_view kMailIndexName = "MAIL.IDX";
inline constexpr std::string_view kBoardIndexName = "MSG.IDX";
inline constexpr std::string_view kOtherIndexName = "OTH.IDX";

}  // namespace zv
