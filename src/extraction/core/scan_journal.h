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
//
// A journal acts only in its own workspace. It records the work
// directory it was written in (device and inode) and the date its scan
// ran for; restoring takes only a journal that is a regular file of the
// user's own (never through a symbolic link or a second hard link), that
// lies in the directory it names (a workspace copied with `cp -a` brings
// a journal of the other one), and whose file is, by its absolute path,
// the accumulation file of one of the workspace's entries for that date.
// Any other journal (planted, copied, written by hand) is left alone,
// and so is every file it names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/core/user_interface.h"

namespace zv {

inline constexpr std::string_view kScanJournalName = "SCAN.JNL";

class ScanJournal {
 public:
  ScanJournal() = default;
  // A journal not ended stays for the next start (its lock goes).
  ~ScanJournal();
  ScanJournal(const ScanJournal&) = delete;
  ScanJournal& operator=(const ScanJournal&) = delete;

  // Records file, length and the scan's date (MM/DD/YY) in work_dir's
  // journal and keeps it locked. False when it cannot be written or
  // another scan's journal is there: the scan must not write then.
  bool Begin(std::string_view work_dir, std::string_view file,
             std::uint64_t length, std::string_view date_text);
  // Removes the journal: its file is complete (or cut back).
  void End();

 private:
  int fd_ = -1;
  std::string path_;
};

// What a journal says.
struct JournalRecord {
  std::string file;  // as the scan named it
  std::uint64_t length = 0;
  std::string date;  // MM/DD/YY of the scan
};

// What restoring found.
struct JournalRestore {
  enum Result {
    kNone,        // no journal, or its scan still runs
    kRestored,    // file cut back, journal removed
    kFileNotCut,  // the file could not be cut back: journal kept
    // Not a journal, not a regular file of the user's own, or not
    // removable: kept, path names it.
    kJournalUnusable,
    // A journal of another workspace, or one naming a file that is none
    // of this workspace's: kept, path names it, nothing touched.
    kForeign,
  };
  Result result = kNone;
  std::string path;  // the journalled file, or the journal
  int error = 0;     // why (an errno value, kNotRegularFile), when known
};

// Whether a journal's file is one of the workspace's accumulation files.
using JournalFileCheck = std::function<bool(const JournalRecord&)>;

// Cuts the file of work_dir's journal back to its recorded length and
// removes the journal, when its scan has ended and `ours` takes its file;
// nothing when there is none or its scan still runs.
JournalRestore RestoreScanJournal(std::string_view work_dir,
                                  const JournalFileCheck& ours);

// The journal's report through ui: "中断された抽出処理の書き込みを元に戻しま
// した" and one blank with the file appended (caption "ZORVIK", OK,
// information) when a file was cut back; "累積ファイルが開けません" with
// the file and the reason (caption "抽出エラー") when it could not be; a
// journal that is not acted on is named with what to do about it. False
// unless restoring went through (kNone or kRestored): a run must not
// begin then (its scan would take the cut-off message as stored, and
// the journal left would refuse the scan's own).
bool ReportJournalRestore(const JournalRestore& restore, UserInterface& ui);

}  // namespace zv
