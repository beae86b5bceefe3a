#include "extraction/core/scan_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "extraction/core/run_messages.h"
#include "extraction/core/scanners.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

// First line of every journal; then the work directory's device and
// inode, the scan's date, the length, and the file up to the journal's
// end (its bytes as they are).
constexpr std::string_view kJournalMark = "ZORVIK SCAN JOURNAL 2\n";
constexpr std::size_t kJournalMax = 4096;

// The identity of the directory: "device inode", or empty.
std::string DirectoryIdentity(std::string_view dir) {
  struct stat st {};
  const std::string name = dir.empty() ? "/" : std::string(dir);
  if (::stat(name.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

// The next line of text (without its "\n"), taken off; false when none.
bool TakeLine(std::string_view* text, std::string_view* line) {
  const std::size_t nl = text->find('\n');
  if (nl == std::string_view::npos || nl == 0) return false;
  *line = text->substr(0, nl);
  text->remove_prefix(nl + 1);
  return true;
}

bool IsDateText(std::string_view date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (date[i] < '0' || date[i] > '9') return false;
  return true;
}

bool ParseJournal(std::string_view text, std::string* identity,
                  JournalRecord* record) {
  if (!text.starts_with(kJournalMark)) return false;
  text.remove_prefix(kJournalMark.size());
  std::string_view id, date, length;
  if (!TakeLine(&text, &id) || !TakeLine(&text, &date) ||
      !TakeLine(&text, &length) || !IsDateText(date))
    return false;
  const char* const end = length.data() + length.size();
  const auto [at, error] = std::from_chars(length.data(), end, record->length);
  if (error != std::errc() || at != end) return false;
  *identity = std::string(id);
  record->date = std::string(date);
  record->file = std::string(text);
  return !record->file.empty();
}

// Cuts file back to length (never longer: a shorter file stays); a file
// that is not there holds nothing to cut. 0, or why it failed.
int CutBack(const std::string& file, std::uint64_t length) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? RegularFileError(st) : errno;
  if (error == 0 && static_cast<std::uint64_t>(st.st_size) > length &&
      (::ftruncate(fd, static_cast<off_t>(length)) != 0 || ::fsync(fd) != 0))
    error = errno;
  ::close(fd);
  return error;
}

}  // namespace

ScanJournal::~ScanJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScanJournal::Begin(std::string_view work_dir, std::string_view file,
                        std::uint64_t length, std::string_view date_text) {
  if (fd_ >= 0) return false;
  const std::string identity = DirectoryIdentity(work_dir);
  if (identity.empty()) return false;
  path_ = JoinPath(work_dir, kScanJournalName);
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // a new file, never a link
  if (fd < 0) return false;
  std::string text(kJournalMark);
  text += identity + "\n";
  text += std::string(date_text) + "\n";
  text += std::to_string(length) + "\n";
  text += file;
  // Locked before it takes its name: never seen as a journal left over.
  bool ok = WriteAllBytes(fd, text) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Another scan's journal, or one not restored, is never replaced.
  ok = ok && RenameNoReplace(temp, path_) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
  }
  // One sync after the rename takes the bytes and, on the file systems
  // that order their metadata (ext4, XFS), the name to the disk before
  // the scan's first write. A scan's file itself is not synced: that
  // would cost the disk write of all it stores, twice the scan's time.
  if (::fsync(fd) != 0) {
    ::unlink(path_.c_str());
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void ScanJournal::End() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);  // unlocked only once it is gone
  fd_ = -1;
}

JournalRestore RestoreScanJournal(std::string_view work_dir,
                                  const JournalFileCheck& ours) {
  const std::string path = JoinPath(work_dir, kScanJournalName);
  const auto kept = [&path](JournalRestore::Result result, int error) {
    return JournalRestore{result, path, error};
  };
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR
               ? JournalRestore{}
               : kept(JournalRestore::kJournalUnusable, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid() || st.st_nlink != 1) {
    ::close(fd);
    return kept(JournalRestore::kJournalUnusable,
                S_ISREG(st.st_mode) ? 0 : RegularFileError(st));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {};  // its scan still runs
  }
  char buffer[kJournalMax];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  std::string identity;
  JournalRecord record;
  JournalRestore result;
  int error = 0;
  if (n <= 0 ||
      !ParseJournal(std::string_view(buffer, static_cast<std::size_t>(n)),
                    &identity, &record)) {
    result = kept(JournalRestore::kJournalUnusable, n < 0 ? errno : 0);
  } else if (identity != DirectoryIdentity(work_dir) ||
             !record.file.starts_with('/') || !ours || !ours(record)) {
    result = kept(JournalRestore::kForeign, 0);
  } else if ((error = CutBack(record.file, record.length)) != 0) {
    result = {JournalRestore::kFileNotCut, record.file, error};
  } else if (::unlink(path.c_str()) != 0) {
    result = kept(JournalRestore::kJournalUnusable, errno);
  } else {
    SyncDirectory(work_dir);
    result = {JournalRestore::kRestored, record.file, 0};
  }
  ::close(fd);
  return result;
}

bool ReportJournalRestore(const JournalRestore& r, UserInterface& ui) {
  switch (r.result) {
    case JournalRestore::kNone:
      return true;
    case JournalRestore::kRestored: {
      MessageBoxRequest box;
      box.text = "中断された抽出処理の書き込みを元に戻しました ";
      box.appended = r.path;
      box.icon = MessageIcon::Information;
      ui.ShowMessage(box);
      return true;
    }
    case JournalRestore::kFileNotCut:
      ui.ShowMessage(ScanErrorBox(kScanAccumulationError,
                                  PathWithReason(r.path, r.error)));
      return false;
    case JournalRestore::kJournalUnusable:
    case JournalRestore::kForeign:
      break;
  }
  ui.ShowMessage(JournalNotUsedBox(r.result == JournalRestore::kForeign,
                                   PathWithReason(r.path, r.error)));
  return false;
}

}  // namespace zv
