#include "foundation/core/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "foundation/core/file_system.h"

namespace zv {

namespace {

// True (with errno ENOSPC) when the disk's faults fail this step.
bool StepFails(ReplacementFaults* faults) {
  if (!faults || !faults->StepFails()) return false;
  errno = ENOSPC;
  return true;
}

// The file a chain of symbolic links ends at (the path itself when it is
// not a link or does not exist).
std::string LinkTarget(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    std::string next(target, static_cast<std::size_t>(n));
    if (next.front() != '/') next = DirectoryOf(path) + "/" + next;
    path = std::move(next);
  }
  return path;
}

bool WriteAll(int fd, std::string_view bytes, ReplacementFaults* faults) {
  while (!bytes.empty()) {
    const ssize_t n =
        StepFails(faults) ? -1 : ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The mode of the file replaced; a new file gets the usual mode.
mode_t ModeFor(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary file beside target holding bytes, flushed to disk; its
// name in *temp. False (and no file left) when any step fails.
bool WriteTemporary(const std::string& target, std::string_view bytes,
                    std::string* temp, ReplacementFaults* faults) {
  *temp = DirectoryOf(target) + "/." + FileNameOf(target) + ".XXXXXX";
  const int fd = StepFails(faults) ? -1 : ::mkstemp(temp->data());
  if (fd < 0) {
    temp->clear();
    return false;
  }
  bool ok = ::fchmod(fd, ModeFor(target)) == 0 && WriteAll(fd, bytes, faults) &&
            !StepFails(faults) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && !StepFails(faults) && ok;
  if (!ok) {
    ::unlink(temp->c_str());
    temp->clear();
  }
  return ok;
}

bool RenameStep(const std::string& from, const std::string& to,
                ReplacementFaults* faults) {
  return !StepFails(faults) && ::rename(from.c_str(), to.c_str()) == 0;
}

// Removes the temporary files that were made (empty names are skipped).
void RemoveTemporaries(std::initializer_list<const std::string*> temps) {
  for (const std::string* temp : temps)
    if (!temp->empty()) ::unlink(temp->c_str());
}

}  // namespace

bool ReplaceFile(std::string_view path, std::string_view bytes,
                 ReplacementFaults* faults) {
  const std::string target = LinkTarget(std::string(path));
  std::string temp;
  if (!WriteTemporary(target, bytes, &temp, faults)) return false;
  if (!RenameStep(temp, target, faults)) {
    RemoveTemporaries({&temp});
    return false;
  }
  SyncDirectory(DirectoryOf(target));
  return true;
}

PairFailure ReplaceFilesTogether(const FileReplacement& first,
                                 const FileReplacement& second,
                                 ReplacementFaults* faults) {
  const std::string target1 = LinkTarget(first.path);
  const std::string target2 = LinkTarget(second.path);
  std::string new1, new2, old1;
  if (!WriteTemporary(target1, first.bytes, &new1, faults))
    return PairFailure::kFirst;
  if (!WriteTemporary(target2, second.bytes, &new2, faults)) {
    RemoveTemporaries({&new1});
    return PairFailure::kSecond;
  }
  // The first file's old bytes, ready to be renamed back: putting it back
  // needs no disk space once the renames have begun.
  if (first.old_bytes &&
      !WriteTemporary(target1, *first.old_bytes, &old1, faults)) {
    RemoveTemporaries({&new1, &new2});
    return PairFailure::kFirst;
  }
  if (!RenameStep(new1, target1, faults)) {
    RemoveTemporaries({&new1, &new2, &old1});
    return PairFailure::kFirst;
  }
  if (!RenameStep(new2, target2, faults)) {
    // Should even this fail, the copy stays: the old bytes are not lost.
    if (first.old_bytes)
      ::rename(old1.c_str(), target1.c_str());
    else
      ::unlink(target1.c_str());
    RemoveTemporaries({&new2});
    SyncDirectory(DirectoryOf(target1));
    return PairFailure::kSecond;
  }
  RemoveTemporaries({&old1});
  SyncDirectory(DirectoryOf(target1));
  if (DirectoryOf(target2) != DirectoryOf(target1))
    SyncDirectory(DirectoryOf(target2));
  return PairFailure::kNone;
}

}  // namespace zv
