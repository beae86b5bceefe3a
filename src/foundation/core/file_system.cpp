/*
 * Wraps POSIX file calls so that failures come back as return values: an errno value, a code of
 * the program's own, false or an empty optional. Paths are first copied into a std::string,
 * because a string_view need not end in the NUL the system calls expect. The probes open a file
 * and then fstat the descriptor, so the answer concerns the very file that was opened. The
 * functions keep no data between calls, but two change the whole process: its SIGXFSZ handling and
 * its descriptors 0 to 2.
 */
#include "foundation/core/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace zv {

namespace {

int ExistenceCodeOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kFileNotFound;
    case EMFILE:
    case ENFILE:
      return kFileTooManyOpen;
    case ENOMEM:
      return kFileOutOfMemory;
    case EIO:
    case ENXIO:
    case ENODEV:
      return kFileNotReady;
    default:
      return kFileOtherError;
  }
}

}  // namespace

int FileExistenceCode(std::string_view path) {
  const std::string p(path);
  if (p.empty()) return kFileNotFound;
  // Non-blocking, so that a FIFO is answered at once instead of waiting
  // for a writer.
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ExistenceCodeOfErrno(errno);
  struct stat st {};
  const int stat_result = ::fstat(fd, &st);
  // Saved before close, which may overwrite errno.
  const int stat_errno = errno;
  ::close(fd);
  if (stat_result != 0) return ExistenceCodeOfErrno(stat_errno);
  return S_ISREG(st.st_mode) ? kFileExists : kFileOtherError;
}

int RenameNoReplace(std::string_view from, std::string_view to) {
  const std::string f(from), t(to);
#if defined(__linux__)
  if (::renameat2(AT_FDCWD, f.c_str(), AT_FDCWD, t.c_str(), RENAME_NOREPLACE) ==
      0)
    return 0;
  // EINVAL and ENOSYS can mean that the file system or the kernel lacks the no-replace rename, so
  // link and unlink are tried instead. Another error, such as EEXIST for a taken name, is the
  // answer itself.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // link refuses an existing target just as the old platform did.
  if (::link(f.c_str(), t.c_str()) != 0) return errno;
  // Both names stand for the file here. If the old one cannot be removed, the new one is taken
  // away again, so a failed rename leaves only the old name.
  if (::unlink(f.c_str()) != 0) {
    const int error = errno;
    ::unlink(t.c_str());
    return error;
  }
  return 0;
}

int RemoveFile(std::string_view path) {
  const std::string p(path);
  return ::unlink(p.c_str()) == 0 ? 0 : errno;
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
  const std::string p(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".", so the result can be opened or joined with a
// name.
std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ReadAllBytesAt(int fd, char* data, std::size_t size,
                    std::uint64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before size bytes were read: also a failure, but one for which
    // pread sets no errno.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

std::string ErrorText(int error) {
  if (error == kNotRegularFile) return "not a regular file";
  if (error == kNameHoldsSlash) return "a file name holding /";
  return std::strerror(error);
}

std::string PathWithReason(std::string_view path, int error) {
  std::string text(path);
  if (error != 0) text += " (" + ErrorText(error) + ")";
  return text;
}

int ReadProblem(std::string_view path) {
  const std::string p(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  const int error = ::fstat(fd, &st) == 0 ? RegularFileError(st) : errno;
  ::close(fd);
  return error;
}

int WriteProblem(std::string_view path) {
  const std::string p(path);
  // Neither O_CREAT nor O_TRUNC, so asking changes nothing on disk; O_NOFOLLOW makes a symbolic
  // link as the last component an error.
  const int fd =
      ::open(p.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (errno != ENOENT) return errno;
    // A missing file is no problem if its directory lets one be created, which takes both write
    // and search permission.
    return ::access(DirectoryOf(p).c_str(), W_OK | X_OK) == 0 ? 0 : errno;
  }
  struct stat st {};
  const int error = ::fstat(fd, &st) == 0 ? RegularFileError(st) : errno;
  ::close(fd);
  return error;
}

// Ignored, the signal no longer ends the process when a write passes the file size limit: the
// write fails with EFBIG instead.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// Otherwise a file opened later could get number 1 or 2, and text meant for standard output or
// error would land in it.
void KeepStandardStreamNumbersTaken() {
  // open gives the lowest free number: the closed ones, in order.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (::open("/dev/null", O_RDONLY) < 0) return;
  }
}

// Makes a rename in the directory durable; it is best effort, and failures are not reported.
void SyncDirectory(std::string_view dir) {
  const std::string name = dir.empty() ? "/" : std::string(dir);
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace zv
