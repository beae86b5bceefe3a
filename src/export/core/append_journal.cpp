/*
 * Lets an append to an mbox be undone after the process dies in the middle of it. Restore clears
 * what an earlier run left, Begin then puts the current length on record before any write, and End
 * drops the record. All three use the path made by SetTarget, which must therefore be called
 * first.
 */
#include "export/core/append_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "foundation/core/file_system.h"

namespace zv {

namespace {

constexpr std::string_view kMark = "ZORVIK APPEND JOURNAL 1\n";

std::string Identity(const struct stat& st) {
  return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
}

}  // namespace

void AppendJournal::SetTarget(std::string_view mbox_path) {
  const std::string dir = DirectoryOf(mbox_path);
  path_ =
      (dir == "/" ? "" : dir) + "/." + FileNameOf(mbox_path) + ".zorvik-append";
}

bool AppendJournal::Restore(int mbox_fd) {
  // O_NONBLOCK keeps a FIFO under this name from blocking the open, and O_NOFOLLOW makes a
  // symbolic link fail it; the fstat check then accepts only a regular, singly linked file of the
  // effective user.
  const int fd =
      ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  struct stat mbox {};
  char text[256];
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       st.st_nlink == 1 && st.st_uid == ::geteuid();
  const ssize_t n = regular ? ::read(fd, text, sizeof text) : -1;
  ::close(fd);
  if (n < 0 || ::fstat(mbox_fd, &mbox) != 0) return false;
  std::string_view rest(text, static_cast<std::size_t>(n));
  const std::string id = Identity(mbox) + "\n";
  // A journal that names this mbox with length 5000 cuts it from 5300 bytes back to 5000; at 5000
  // bytes or fewer nothing is cut.
  if (rest.starts_with(kMark) && rest.substr(kMark.size()).starts_with(id)) {
    rest.remove_prefix(kMark.size() + id.size());
    std::uint64_t length = 0;
    const auto [at, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), length);
    if (error != std::errc() || at == rest.data() || *at != '\n') return false;
    if (static_cast<std::uint64_t>(mbox.st_size) > length &&
        (::ftruncate(mbox_fd, static_cast<off_t>(length)) != 0 ||
         ::fsync(mbox_fd) != 0))
      return false;
  }
  if (::unlink(path_.c_str()) != 0) return false;
  SyncDirectory(DirectoryOf(path_));
  return true;
}

bool AppendJournal::Begin(int mbox_fd, std::uint64_t length) {
  struct stat mbox {};
  if (::fstat(mbox_fd, &mbox) != 0) return false;
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const std::string text = std::string(kMark) + Identity(mbox) + "\n" +
                           std::to_string(length) + "\n";
  // Synced under the temporary name before the rename, so the journal's own name does not appear
  // with half its content.
  const bool ok = WriteAllBytes(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  // A journal left that Restore could not remove is never replaced.
  if (!ok || RenameNoReplace(temp, path_) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(path_));
  return true;
}

void AppendJournal::End() {
  if (::unlink(path_.c_str()) == 0) SyncDirectory(DirectoryOf(path_));
}

}  // namespace zv
