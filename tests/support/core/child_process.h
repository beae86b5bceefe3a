// Children of a test: a body run in a forked process, and a holder of
// the workspace lock in another process for as long as the test wants.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "foundation/core/workspace_lock.h"

namespace zv::test {

// Runs body in a child process: its exit status, -1 when it did not exit
// by itself (a hang is ended by an alarm after alarm_seconds).
template <typename Body>
int InChild(Body body, unsigned alarm_seconds = 20) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(alarm_seconds);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another program holding the workspace lock of dir (or the lock file of
// another name there) until destroyed.
// The child does only what is safe after fork in a program with threads
// (no allocation): it opens and locks the lock file as any program would.
class OtherLockHolder {
 public:
  explicit OtherLockHolder(const std::string& dir,
                           std::string_view name = kWorkspaceLockName) {
    const std::string path = WorkspaceLockPath(dir, name);
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
      const char answer =
          fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      (void)::write(ready[1], &answer, 1);
      ::pause();  // until killed
      ::_exit(0);
    }
    char answer = 'n';
    (void)::read(ready[0], &answer, 1);
    held_ = answer == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~OtherLockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  OtherLockHolder(const OtherLockHolder&) = delete;
  OtherLockHolder& operator=(const OtherLockHolder&) = delete;

  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

}  // namespace zv::test
