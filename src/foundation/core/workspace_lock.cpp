/*
 * Keeps a process-wide table of locked files, keyed by device and inode, so that several
 * WorkspaceLock objects of one process share one descriptor and one flock. An acquire opens the
 * file, looks its identity up in the table, and either counts itself in or takes the flock and
 * adds a row. Release finds the row again by the identity stored in the object and closes the
 * descriptor when the count reaches zero. The acquire, share and release paths touch the table
 * only under HeldMutex.
 */
#include "foundation/core/workspace_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

namespace {

// The lock files this process holds, with their holders.
struct HeldLock {
  unsigned long long device;
  unsigned long long inode;
  int fd;
  int holders;
  // The mode of the flock itself, not of each holder: a shared request beside an exclusive row
  // only raises the count, and the row stays exclusive.
  bool shared;
};

std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<HeldLock>& HeldLocks() {
  static std::vector<HeldLock> locks;
  return locks;
}

// A child made by fork is another program: it lets go of the
// descriptors it inherited (the parent's lock stays, held by the parent's
// own descriptor) and starts with no holders.
void ForgetInheritedLocks() {
  for (const HeldLock& lock : HeldLocks()) ::close(lock.fd);
  HeldLocks().clear();
}

void WatchForks() {
  // pthread_atfork adds a handler at every call, so without the once flag a child would run the
  // handler several times.
  static std::once_flag once;
  std::call_once(
      once, [] { ::pthread_atfork(nullptr, nullptr, &ForgetInheritedLocks); });
}

// The pointer leads into the vector, so it is good only while HeldMutex is held: a push_back or an
// erase may move the rows.
HeldLock* FindHeld(unsigned long long device, unsigned long long inode) {
  for (HeldLock& lock : HeldLocks())
    if (lock.device == device && lock.inode == inode) return &lock;
  return nullptr;
}

std::string Failure(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Opens (making it when missing) the lock file: never through a symbolic
// link, never blocking on a FIFO, only a regular file.
int OpenLockFile(const std::string& path, std::string* error) {
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDWR | kFlags, 0666);
  // A lock file of another user that this one may only read locks as well.
  if (fd < 0 && errno == EACCES)
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = Failure(errno == ELOOP ? "lock file is a symbolic link"
                                    : "cannot open lock file",
                     errno);
    return -1;
  }
  // Looks at the descriptor, not the path, so that the answer is about the file that was opened
  // even if the name is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    *error = S_ISREG(st.st_mode) ? "lock file has more than one hard link"
                                 : "lock file is not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string WorkspaceLockPath(std::string_view start_dir,
                              std::string_view name) {
  // "/home/a" gives "/home/a/ZVLOCK.LCK" and "" gives "/ZVLOCK.LCK" with the default name.
  std::string path(start_dir);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

WorkspaceLock::~WorkspaceLock() { Release(); }

WorkspaceLock::WorkspaceLock(WorkspaceLock&& other) noexcept
    : held_(other.held_),
      device_(other.device_),
      inode_(other.inode_),
      error_(std::move(other.error_)) {
  // The share passes from one object to the other, so the row's count stays as it is; the source
  // must only forget it, or its destructor would release it too.
  other.held_ = false;
}

WorkspaceLock& WorkspaceLock::operator=(WorkspaceLock&& other) noexcept {
  if (this != &other) {
    // Must come before the copies below: Release finds its row by the old device_ and inode_.
    Release();
    held_ = other.held_;
    device_ = other.device_;
    inode_ = other.inode_;
    error_ = std::move(other.error_);
    other.held_ = false;
  }
  return *this;
}

bool WorkspaceLock::TryAcquire(std::string_view start_dir, LockMode mode) {
  return TryAcquireFile(WorkspaceLockPath(start_dir), mode);
}

bool WorkspaceLock::TryAcquireFile(const std::string& path, LockMode mode) {
  error_.clear();
  if (held_) return true;
  WatchForks();
  const int fd = OpenLockFile(path, &error_);
  if (fd < 0) return false;
  struct stat st {};
  ::fstat(fd, &st);
  const auto device = static_cast<unsigned long long>(st.st_dev);
  const auto inode = static_cast<unsigned long long>(st.st_ino);

  const std::lock_guard<std::mutex> guard(HeldMutex());
  const bool shared = mode == LockMode::kShared;
  if (HeldLock* lock = FindHeld(device, inode)) {
    ::close(fd);  // closing another descriptor of the file keeps the flock
    // error_ stays empty here, so AcquireWithin tries again as it does for a lock of another
    // process.
    if (lock->shared && !shared) return false;
    ++lock->holders;
  } else {
    int result;
    do {
      result = ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      // EWOULDBLOCK only means that somebody else holds the lock; any other error is recorded,
      // which ends the tries of AcquireWithin.
      if (errno != EWOULDBLOCK) error_ = Failure("cannot lock", errno);
      ::close(fd);
      return false;
    }
    // The descriptor stays open in the table, since closing it would drop the flock.
    HeldLocks().push_back({device, inode, fd, 1, shared});
  }
  held_ = true;
  device_ = device;
  inode_ = inode;
  return true;
}

bool WorkspaceLock::AcquireWithin(std::string_view start_dir,
                                  int milliseconds) {
  using Clock = std::chrono::steady_clock;
  // With 50 milliseconds the tries fall at about 0, 20, 40 and 60, and the last one gives up; with
  // 0 there is still one try.
  const Clock::time_point until =
      Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!TryAcquire(start_dir)) {
    if (!error_.empty() || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool WorkspaceLock::Share() {
  if (!held_) return false;
  {
    const std::lock_guard<std::mutex> guard(HeldMutex());
    HeldLock* lock = FindHeld(device_, inode_);
    if (lock && (lock->shared || lock->holders != 1)) return lock->shared;
    if (lock && ::flock(lock->fd, LOCK_SH | LOCK_NB) == 0) {
      lock->shared = true;
      return true;
    }
  }
  // Stands outside the block above because Release takes HeldMutex itself, and a std::mutex must
  // not be locked twice by one thread.
  Release();
  return false;
}

void WorkspaceLock::Release() {
  if (!held_) return;
  held_ = false;
  const std::lock_guard<std::mutex> guard(HeldMutex());
  std::vector<HeldLock>& locks = HeldLocks();
  for (auto it = locks.begin(); it != locks.end(); ++it) {
    if (it->device != device_ || it->inode != inode_) continue;
    if (--it->holders == 0) {
      ::close(it->fd);  // the last descriptor: the flock goes with it
      locks.erase(it);
    }
    // Leaves at once, since an erase has made the iterator invalid and an identity has one row at
    // most.
    return;
  }
}

}  // namespace zv
