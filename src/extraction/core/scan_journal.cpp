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

// First line of every journal; the length and the file follow, the file
// up to the journal's end (its bytes as they are).
constexpr std::string_view kJournalMark = "ZORVIK SCAN JOURNAL 1\n";
constexpr std::size_t kJournalMax = 4096;

bool ParseJournal(std::string_view text, std::string* file,
                  std::uint64_t* length) {
  if (!text.starts_with(kJournalMark)) return false;
  text.remove_prefix(kJournalMark.size());
  const std::size_t nl = text.find('\n');
  if (nl == std::string_view::npos || nl == 0) return false;
  const char* const end = text.data() + nl;
  const auto [at, error] = std::from_chars(text.data(), end, *length);
  if (error != std::errc() || at != end) return false;
  *file = std::string(text.substr(nl + 1));
  return !file->empty();
}

// Cuts file back to length (never longer: a shorter file stays); a file
// that is not there holds nothing to cut.
bool CutBack(const std::string& file, std::uint64_t length) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && static_cast<std::uint64_t>(st.st_size) > length)
    ok = ::ftruncate(fd, static_cast<off_t>(length)) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

ScanJournal::~ScanJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScanJournal::Begin(std::string_view work_dir, std::string_view file,
                        std::uint64_t length) {
  if (fd_ >= 0) return false;
  path_ = JoinPath(work_dir, kScanJournalName);
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // a new file, never a link
  if (fd < 0) return false;
  std::string text(kJournalMark);
  text += std::to_string(length);
  text += '\n';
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

JournalRestore RestoreScanJournal(std::string_view work_dir) {
  const std::string path = JoinPath(work_dir, kScanJournalName);
  const auto unusable = [&path] {
    return JournalRestore{JournalRestore::kJournalUnusable, path};
  };
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? JournalRestore{} : unusable();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid() || st.st_nlink != 1) {
    ::close(fd);
    return unusable();
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {};  // its scan still runs
  }
  char buffer[kJournalMax];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  std::string file;
  std::uint64_t length = 0;
  JournalRestore result;
  if (n <= 0 ||
      !ParseJournal(std::string_view(buffer, static_cast<std::size_t>(n)),
                    &file, &length)) {
    result = unusable();
  } else if (!CutBack(file, length)) {
    result = {JournalRestore::kFileNotCut, file};
  } else if (::unlink(path.c_str()) != 0) {
    result = unusable();
  } else {
    SyncDirectory(work_dir);
    result = {JournalRestore::kRestored, file};
  }
  ::close(fd);
  return result;
}

bool RestoreInterruptedScans(std::string_view work_dir, UserInterface& ui) {
  const JournalRestore r = RestoreScanJournal(work_dir);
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
      ui.ShowMessage(ScanErrorBox(kScanAccumulationError, r.path));
      return false;
    case JournalRestore::kJournalUnusable:
      break;
  }
  ui.ShowMessage(ScanErrorBox(kScanIndexError, r.path));
  return false;
}

}  // namespace zv
