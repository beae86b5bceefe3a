// The journal of a pass of scans over one log: before the pass's first
// write to any of its accumulation files, "SCAN.JNL" in the work
// directory records every file the pass may write and its length, on
// the disk before a file is touched; after the files' close the journal
// is removed. A journal found later belongs to a pass that never ended
// (the program was killed, the machine went down): cutting its files
// back to the recorded lengths leaves them as they were before that
// pass, so one more run gives the files of a run that was never
// interrupted.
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
// the accumulation file of one of the workspace's entries for that date
// (each of its files so). Any other journal (planted, copied, written
// by hand, or of the first form, which named no date) is left alone,
// and so is every file it names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/user_interface.h"

namespace zv {

inline constexpr std::string_view kScanJournalName = "SCAN.JNL";

// A file of a pass and its length before the pass.
struct JournalFile {
  std::string file;  // absolute, as the scan named it
  std::uint64_t length = 0;
};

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
  // The same for every file of a pass.
  bool Begin(std::string_view work_dir, const std::vector<JournalFile>& files,
             std::string_view date_text);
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

// The journal of one pass, written only when the pass first writes:
// a pass that stores nothing (and empties no file) writes none.
class PassJournal {
 public:
  PassJournal(std::string work_dir, std::string date_text)
      : work_dir_(std::move(work_dir)), date_(std::move(date_text)) {}
  // A file the pass may write, before Ensure.
  void Add(std::string file, std::uint64_t length) {
    files_.push_back({std::move(file), length});
  }
  // Writes the journal of the files added, once; false (error() says
  // why) when it could not be, then and at every later call: nothing of
  // the pass may be written then.
  bool Ensure();
  int error() const { return error_; }
  // Removes the journal, if written: its files are complete or cut back.
  void End() { journal_.End(); }

 private:
  std::string work_dir_;
  std::string date_;
  std::vector<JournalFile> files_;
  ScanJournal journal_;
  bool begun_ = false;
  bool failed_ = false;
  int error_ = 0;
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
  // The journalled file (of a pass's files those cut back, a blank
  // between two; the first when none was longer), or the journal.
  std::string path;
  int error = 0;  // why (an errno value, kNotRegularFile), when known
};

// Whether a journal's file is one of the workspace's accumulation files.
using JournalFileCheck = std::function<bool(const JournalRecord&)>;

// Cuts the files of work_dir's journal back to their recorded lengths
// and removes the journal, when its pass has ended and `ours` takes each
// of its files; nothing when there is none or its pass still runs.
JournalRestore RestoreScanJournal(std::string_view work_dir,
                                  const JournalFileCheck& ours);

// The journal's report through ui: "中断された抽出処理の書き込みを元に戻しま
// した" and one blank with the file appended (the files cut back, a
// blank between two; caption "ZORVIK", OK, information) when restoring
// went through; "累積ファイルが開けません" with the file and the reason
// (caption "抽出エラー") when it could not be; a
// journal that is not acted on is named with what to do about it. False
// unless restoring went through (kNone or kRestored): a run must not
// begin then (its scan would take the cut-off message as stored, and
// the journal left would refuse the scan's own).
bool ReportJournalRestore(const JournalRestore& restore, UserInterface& ui);

}  // namespace zv
