#include "extraction/core/scan_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "extraction/core/run_messages.h"
#include "extraction/core/scanners.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

// First line of every journal; then the work directory's device and
// inode, the pass's date, the number of files, and for each file its
// length and the size of its name on one line and the name (its bytes
// as they are, any byte allowed) on the next.
constexpr std::string_view kJournalMark = "ZORVIK SCAN JOURNAL 3\n";
// The form of one file a scan: the length, and the file up to the
// journal's end. Still restored, as it was.
constexpr std::string_view kOneFileMark = "ZORVIK SCAN JOURNAL 2\n";
constexpr std::size_t kJournalMax = 1 << 20;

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

// A number that is the whole of text.
template <class Number>
bool ParseNumber(std::string_view text, Number* number) {
  const char* const end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *number);
  return error == std::errc() && at == end;
}

// The files of a journal's text after its date line.
bool ParseFiles(std::string_view text, const std::string& date,
                std::vector<JournalRecord>* records) {
  std::string_view count_line;
  std::size_t count = 0;
  if (!TakeLine(&text, &count_line) || !ParseNumber(count_line, &count) ||
      count == 0)
    return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view line;
    JournalRecord record;
    std::size_t size = 0;
    if (!TakeLine(&text, &line)) return false;
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos ||
        !ParseNumber(line.substr(0, blank), &record.length) ||
        !ParseNumber(line.substr(blank + 1), &size) || size == 0 ||
        text.size() < size + 1 || text[size] != '\n')
      return false;
    record.file = std::string(text.substr(0, size));
    record.date = date;
    text.remove_prefix(size + 1);
    records->push_back(std::move(record));
  }
  return text.empty();
}

bool ParseJournal(std::string_view text, std::string* identity,
                  std::vector<JournalRecord>* records) {
  const bool one_file = text.starts_with(kOneFileMark);
  if (!one_file && !text.starts_with(kJournalMark)) return false;
  text.remove_prefix(kJournalMark.size());
  std::string_view id, date;
  if (!TakeLine(&text, &id) || !TakeLine(&text, &date) || !IsDateText(date))
    return false;
  *identity = std::string(id);
  if (!one_file) return ParseFiles(text, std::string(date), records);
  std::string_view length;
  JournalRecord record;
  if (!TakeLine(&text, &length) || !ParseNumber(length, &record.length) ||
      text.empty())
    return false;
  record.date = std::string(date);
  record.file = std::string(text);
  records->push_back(std::move(record));
  return true;
}

// The whole of a journal's text, up to kJournalMax bytes (one more: too
// long); false when it cannot be read.
bool ReadJournal(int fd, std::string* text) {
  text->resize(kJournalMax + 1);
  std::size_t used = 0;
  while (used < text->size()) {
    const ssize_t n = ::read(fd, text->data() + used, text->size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  text->resize(used);
  return true;
}

// Cuts file back to length (never longer: a shorter file stays); a file
// that is not there holds nothing to cut. 0, or why it failed.
int CutBack(const std::string& file, std::uint64_t length, bool* longer) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? RegularFileError(st) : errno;
  *longer = error == 0 && static_cast<std::uint64_t>(st.st_size) > length;
  if (*longer &&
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
  return Begin(work_dir, {{std::string(file), length}}, date_text);
}

bool ScanJournal::Begin(std::string_view work_dir,
                        const std::vector<JournalFile>& files,
                        std::string_view date_text) {
  if (fd_ >= 0 || files.empty()) return false;
  const std::string identity = DirectoryIdentity(work_dir);
  if (identity.empty()) return false;
  path_ = JoinPath(work_dir, kScanJournalName);
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // a new file, never a link
  if (fd < 0) return false;
  std::string text(kJournalMark);
  text += identity + "\n";
  text += std::string(date_text) + "\n";
  text += std::to_string(files.size()) + "\n";
  for (const JournalFile& f : files) {
    text += std::to_string(f.length) + " " + std::to_string(f.file.size());
    text += "\n" + f.file + "\n";
  }
  if (text.size() > kJournalMax) {
    errno = ENAMETOOLONG;
    ::unlink(temp.c_str());
    ::close(fd);
    return false;
  }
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

bool PassJournal::Ensure() {
  if (begun_) return true;
  if (failed_) return false;
  if (journal_.Begin(work_dir_, files_, date_)) return begun_ = true;
  error_ = errno;
  failed_ = true;
  return false;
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
  std::string text;
  const bool read = ReadJournal(fd, &text);
  const int read_error = read ? 0 : errno;
  std::string identity;
  std::vector<JournalRecord> records;
  JournalRestore result;
  const auto foreign = [&] {
    if (identity != DirectoryIdentity(work_dir) || !ours) return true;
    for (const JournalRecord& record : records)
      if (!record.file.starts_with('/') || !ours(record)) return true;
    return false;
  };
  if (!read || text.size() > kJournalMax ||
      !ParseJournal(text, &identity, &records)) {
    result = kept(JournalRestore::kJournalUnusable, read_error);
  } else if (foreign()) {
    result = kept(JournalRestore::kForeign, 0);
  } else {
    result = {JournalRestore::kRestored, {}, 0};
    for (const JournalRecord& record : records) {
      bool longer = false;
      if (const int error = CutBack(record.file, record.length, &longer)) {
        result = {JournalRestore::kFileNotCut, record.file, error};
        break;
      }
      if (!longer) continue;
      if (!result.path.empty()) result.path += ' ';
      result.path += record.file;
    }
    if (result.result == JournalRestore::kRestored) {
      if (result.path.empty()) result.path = records.front().file;
      if (::unlink(path.c_str()) != 0)
        result = kept(JournalRestore::kJournalUnusable, errno);
      else
        SyncDirectory(work_dir);
    }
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
