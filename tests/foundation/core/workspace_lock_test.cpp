#include "foundation/core/workspace_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/core/child_process.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::InChild;

// Whether another process could take the workspace lock now.
bool FreeForAnotherProcess(const std::string& dir) {
  return InChild([&] {
           WorkspaceLock lock;
           return lock.TryAcquire(dir) ? 0 : 1;
         }) == 0;
}

TEST(WorkspaceLock, HeldAgainstOtherProcessesAndSharedWithin) {
  test::TempDir dir;
  WorkspaceLock run;
  ASSERT_TRUE(run.TryAcquire(dir.path())) << run.error();
  EXPECT_TRUE(run.held());
  EXPECT_TRUE(dir.Exists("ZVLOCK.LCK"));
  EXPECT_FALSE(FreeForAnotherProcess(dir.path()));

  {  // a settings write inside the run, by another spelling of the path
    WorkspaceLock write;
    EXPECT_TRUE(write.TryAcquire(dir.path() + "/."));
    EXPECT_TRUE(write.AcquireWithin(dir.path(), 0));
  }
  EXPECT_FALSE(FreeForAnotherProcess(dir.path()));  // the run still holds it

  WorkspaceLock moved = std::move(run);
  EXPECT_FALSE(run.held());
  EXPECT_TRUE(moved.held());
  EXPECT_FALSE(FreeForAnotherProcess(dir.path()));
  moved.Release();
  EXPECT_FALSE(moved.held());
  EXPECT_TRUE(FreeForAnotherProcess(dir.path()));
  EXPECT_TRUE(dir.Exists("ZVLOCK.LCK"));  // kept for the next holder
}

TEST(WorkspaceLock, ProcessesRacingForItGetItOneAtATime) {
  test::TempDir dir;
  // All racers wait at start; each tells on tried what it got; the
  // winner holds the lock until release closes, after every racer tried.
  int start[2], tried[2], release[2];
  ASSERT_EQ(0, ::pipe(start));
  ASSERT_EQ(0, ::pipe(tried));
  ASSERT_EQ(0, ::pipe(release));
  constexpr int kRacers = 6;
  std::vector<pid_t> racers;
  for (int i = 0; i < kRacers; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(20);
      ::close(start[1]);
      ::close(tried[0]);
      ::close(release[1]);
      char c;
      (void)::read(start[0], &c, 1);
      WorkspaceLock lock;
      const bool won = lock.TryAcquire(dir.path());
      (void)::write(tried[1], won ? "y" : "n", 1);
      if (!won) ::_exit(lock.error().empty() ? 1 : 2);
      (void)::read(release[0], &c, 1);  // end of file once all have tried
      ::_exit(0);
    }
    racers.push_back(pid);
  }
  ::close(start[0]);
  ::close(tried[1]);
  ::close(release[0]);
  ::close(start[1]);  // go
  int answers = 0;
  char answer;
  while (answers < kRacers && ::read(tried[0], &answer, 1) == 1) ++answers;
  EXPECT_EQ(kRacers, answers);
  ::close(release[1]);  // the winner may let go
  ::close(tried[0]);
  int winners = 0, losers = 0;
  for (pid_t pid : racers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) ++winners;
    if (WEXITSTATUS(status) == 1) ++losers;
  }
  EXPECT_EQ(1, winners);
  EXPECT_EQ(kRacers - 1, losers);
  EXPECT_TRUE(FreeForAnotherProcess(dir.path()));  // the winner let go
}

TEST(WorkspaceLock, WaitsOutAShortHolderOnly) {
  test::TempDir dir;
  // The holder holds the lock until told on go; then it watches the lock
  // file and lets go only after the waiter has opened it twice, that is
  // after a try that found it held.
  int ready[2], go[2];
  ASSERT_EQ(0, ::pipe(ready));
  ASSERT_EQ(0, ::pipe(go));
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::alarm(20);
    WorkspaceLock lock;
    char c = lock.TryAcquire(dir.path()) ? 'y' : 'n';
    (void)::write(ready[1], &c, 1);
    (void)::read(go[0], &c, 1);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    c = watch >= 0 &&
                ::inotify_add_watch(
                    watch, WorkspaceLockPath(dir.path()).c_str(), IN_OPEN) >= 0
            ? 'y'
            : 'n';
    (void)::write(ready[1], &c, 1);
    alignas(inotify_event) char events[4096];
    for (int opens = 0; opens < 2;) {
      const ssize_t n = ::read(watch, events, sizeof events);
      if (n <= 0) ::_exit(1);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->mask & IN_OPEN) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    lock.Release();
    ::_exit(0);
  }
  char c = 'n';
  ASSERT_EQ(1, ::read(ready[0], &c, 1));
  ASSERT_EQ('y', c);
  WorkspaceLock lock;
  EXPECT_FALSE(lock.AcquireWithin(dir.path(), 50));  // held throughout
  EXPECT_TRUE(lock.error().empty());                 // held, not broken
  (void)::write(go[1], "x", 1);
  ASSERT_EQ(1, ::read(ready[0], &c, 1));
  ASSERT_EQ('y', c);
  EXPECT_TRUE(lock.AcquireWithin(dir.path(), 10000));
  int status = 0;
  ::waitpid(holder, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// An export's shared hold: beside other exports, never beside a run.
TEST(WorkspaceLock, SharedHoldersExcludeARunButNotEachOther) {
  test::TempDir dir;
  const auto other = [&](LockMode mode) {
    return InChild([&] {
             WorkspaceLock lock;
             return lock.TryAcquire(dir.path(), mode) ? 0 : 1;
           }) == 0;
  };
  WorkspaceLock exporting;
  ASSERT_TRUE(exporting.TryAcquire(dir.path(), LockMode::kShared));
  EXPECT_TRUE(other(LockMode::kShared));
  EXPECT_FALSE(other(LockMode::kExclusive));
  {  // nor in this process: a shared hold is no exclusive one
    WorkspaceLock run;
    EXPECT_FALSE(run.TryAcquire(dir.path()));
    EXPECT_TRUE(run.error().empty());
  }
  exporting.Release();

  // Taken alone (to put back a killed run), then shared.
  ASSERT_TRUE(exporting.TryAcquire(dir.path()));
  EXPECT_FALSE(other(LockMode::kShared));
  EXPECT_TRUE(exporting.Share());
  EXPECT_TRUE(other(LockMode::kShared));
  EXPECT_FALSE(other(LockMode::kExclusive));
  exporting.Release();
  EXPECT_TRUE(other(LockMode::kExclusive));
}

TEST(WorkspaceLock, PlantedFilesAreRefusedNotFollowed) {
  test::TempDir dir;
  dir.Write("TARGET.TXT", "keep me");
  std::filesystem::create_symlink(dir.File("TARGET.TXT"),
                                  dir.File("ZVLOCK.LCK"));
  WorkspaceLock lock;
  EXPECT_FALSE(lock.TryAcquire(dir.path()));
  EXPECT_FALSE(lock.error().empty());
  EXPECT_EQ("keep me", dir.Read("TARGET.TXT"));

  std::filesystem::remove(dir.File("ZVLOCK.LCK"));
  ASSERT_EQ(0, ::mkfifo(dir.File("ZVLOCK.LCK").c_str(), 0600));
  // A FIFO would block an open for writing; the child is killed if so.
  const int answer = InChild([&] {
    WorkspaceLock fifo;
    return fifo.TryAcquire(dir.path()) ? 0 : fifo.error().empty() ? 1 : 2;
  });
  EXPECT_EQ(2, answer);

  // A second hard link: two workspaces would share one lock.
  std::filesystem::remove(dir.File("ZVLOCK.LCK"));
  std::filesystem::create_hard_link(dir.File("TARGET.TXT"),
                                    dir.File("ZVLOCK.LCK"));
  WorkspaceLock linked;
  EXPECT_FALSE(linked.TryAcquire(dir.path()));
  EXPECT_EQ(linked.error(), "lock file has more than one hard link");
  EXPECT_EQ("keep me", dir.Read("TARGET.TXT"));

  WorkspaceLock missing;
  EXPECT_FALSE(missing.TryAcquire(dir.File("NO/SUCH")));
  EXPECT_FALSE(missing.error().empty());
  EXPECT_EQ("/ZVLOCK.LCK", WorkspaceLockPath(""));
}

}  // namespace
}  // namespace zv
