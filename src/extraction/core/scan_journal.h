// The journal of a scan: before the scan's first write to its
// accumulation file, "SCAN.JNL" in the work directory records the file
// and its length, on the disk before the file is touched; after the
// file's close the journal is removed. A
// journal found later belongs to a scan that never ended (the program was
// killed, the machine went down): cutting its file back to the recorded
// length leaves the file as it was before that scan, so one more run
// gives the files of a run that was never interrupted.
//
// The journal is written to a file of its own name and renamed into
// place, so it is whole or absent. While its scan runs, the scan holds a
// flock on it: a journal that can be locked is one whose scan has ended.
// Restoring takes only a journal that is a regular file of the user's own
// (never through a symbolic link): a journal planted in a shared work
// directory cannot make this program cut back a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui-support/core/user_interface.h"

namespace zv {

inline constexpr std::string_view kScanJournalName = "SCAN.JNL";

class ScanJournal {
 public:
  ScanJournal() = default;
  // A journal not ended stays for the next start (its lock goes).
  ~ScanJournal();
  ScanJournal(const ScanJournal&) = delete;
  ScanJournal& operator=(const ScanJournal&) = delete;

  // Records file and length in work_dir's journal and keeps it locked.
  // False when it cannot be written or another scan's journal is there:
  // the scan must not write then.
  bool Begin(std::string_view work_dir, std::string_view file,
             std::uint64_t length);
  // Removes the journal: its file is complete (or cut back).
  void End();

 private:
  int fd_ = -1;
  std::string path_;
};

// What restoring found.
struct JournalRestore {
  enum Result {
    kNone,            // no journal, or its scan still runs
    kRestored,        // file cut back, journal removed
    kFileNotCut,      // the file could not be cut back: journal kept
    kJournalUnusable  // not a journal of this program's own, or not
                      // removable: kept, path names it
  };
  Result result = kNone;
  std::string path;  // the journalled file, or the journal
};

// Cuts the file of work_dir's journal back to its recorded length and
// removes the journal, when its scan has ended; nothing when there is
// none or its scan still runs.
JournalRestore RestoreScanJournal(std::string_view work_dir);

// The same, reported through ui: "中断された抽出処理の書き込みを元に戻しま
// した" and one blank with the file appended (caption "ZORVIK", OK,
// information) when a file was cut back, "累積ファイルが開けません" with
// the file (caption "抽出エラー") when it could not be. Call it at start-up
// and at the start of every run that writes accumulation files, with the
// workspace lock held. False when a journal could not be restored: a run
// must not begin then (its scan would take the cut-off message as stored).
bool RestoreInterruptedScans(std::string_view work_dir, UserInterface& ui);

}  // namespace zv
