// One run per workspace: an exclusive flock on the lock file
// "ZVLOCK.LCK" in the start-up directory. An extraction run holds it
// from its start to its end, a settings write while it replaces a file;
// a second program in the same directory (cron beside the desktop
// program) finds it held and stops, instead of storing messages twice.
//
// The lock file is made when missing and never removed (removing it
// would let two programs lock two different files). It is opened with
// O_NOFOLLOW and taken only when it is a regular file: a symbolic link
// or a FIFO planted under its name is refused, never followed.
//
// An export only reads the workspace: it takes the lock shared, so that
// exports run side by side while no run writes (a run's exclusive lock
// and an export's shared one exclude each other).
//
// A lock file with a second hard link is refused too: two workspaces
// would share one lock, and a link to another file would lock that file.
//
// flock locks one open file, so two opens in one process would lock each
// other out. Nested holders in one process share the one lock instead
// (counted by the lock file's device and inode): a settings write inside
// a run does not lock itself out, and the lock is released when its last
// holder lets go. A child made by fork is another program: it holds
// nothing of its parent's lock and cannot take it while the parent holds
// it.
#pragma once

#include <string>
#include <string_view>

namespace zv {

inline constexpr std::string_view kWorkspaceLockName = "ZVLOCK.LCK";
// The lock the desktop program holds for as long as it runs, in its
// start-up directory and its work directory: one desktop program per
// workspace, and never two sharing one display file.
inline constexpr std::string_view kDesktopLockName = "ZVDESK.LCK";

// The lock file of a start-up directory (no trailing "/"; "" is the
// root), or another lock file's name in it.
std::string WorkspaceLockPath(std::string_view start_dir,
                              std::string_view name = kWorkspaceLockName);

enum class LockMode { kExclusive, kShared };

class WorkspaceLock {
 public:
  WorkspaceLock() = default;
  ~WorkspaceLock();  // releases if held
  WorkspaceLock(const WorkspaceLock&) = delete;
  WorkspaceLock& operator=(const WorkspaceLock&) = delete;
  WorkspaceLock(WorkspaceLock&& other) noexcept;
  WorkspaceLock& operator=(WorkspaceLock&& other) noexcept;

  // Takes the lock without waiting; false when another process holds it
  // (or the lock file cannot be made: then error() says why). A holder
  // that holds it already keeps it and answers true.
  // A shared hold in this process is no exclusive one: asked for
  // exclusive beside it, the answer is false.
  bool TryAcquire(std::string_view start_dir,
                  LockMode mode = LockMode::kExclusive);
  // The same on the lock file at path.
  bool TryAcquireFile(const std::string& path,
                      LockMode mode = LockMode::kExclusive);
  // Turns this process's exclusive lock, held by this holder alone, into
  // a shared one. False when it is lost on the way (another program took
  // the lock in between: flock converts by letting go first); then
  // nothing is held.
  bool Share();
  // The same, trying again for up to `milliseconds` while another
  // process holds it: a settings write waits out a short holder.
  bool AcquireWithin(std::string_view start_dir, int milliseconds);
  // Lets go of this holder's share of the lock.
  void Release();

  bool held() const { return held_; }
  // Why the last acquire failed: empty when another process held the
  // lock, else the failure to make or open the lock file (English, for
  // logs and tests; the programs show their own boxes).
  const std::string& error() const { return error_; }

 private:
  bool held_ = false;
  unsigned long long device_ = 0;  // the held lock file's identity
  unsigned long long inode_ = 0;
  std::string error_;
};

}  // namespace zv
