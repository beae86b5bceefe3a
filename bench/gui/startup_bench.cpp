// Start-up speed of the desktop program: from the start of a process to
// its main window drawn on the screen (goal: within 100 ms on a quiet
// machine). Each run is a process of its own (this program again, with
// "--child"), started in a workspace of a former run, so settings are
// read, not created. The child goes the way the program starts (the
// application, the settings, the shell, the main window shown) and, once
// the window is exposed and its first paint is on the screen, says so
// through a pipe; the parent takes the time from just before the start
// of the process to that byte. Runs on the display the environment
// names (make bench starts a bare Xvfb for it), else on the offscreen
// platform.
// Usage: startup_bench [runs].
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include "../bench_support.h"
#include "foundation/core/clock.h"
#include "settings/core/settings.h"
#include "shell/gui/shell_startup.h"
#include "shell/gui/window_placement.h"
#include "ui-support/gui/app_setup.h"

extern char** environ;

namespace {

using zv::bench::Clock;
using zv::bench::Millis;

// Writes one byte to `fd` after the first paint of an exposed window.
class DrawnSignal : public QObject {
 public:
  DrawnSignal(QWidget* window, int fd) : window_(window), fd_(fd) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint && !sent_ &&
        window_->windowHandle() && window_->windowHandle()->isExposed()) {
      sent_ = true;
      // The paint is flushed to the window right after this event.
      QTimer::singleShot(0, [this] {
        const char byte = 1;
        (void)!::write(fd_, &byte, 1);
        ::_exit(0);
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  int fd_;
  bool sent_ = false;
};

int RunChild(int argc, char** argv, int fd) {
  QApplication app(argc, argv);
  zv::gui::SetUpApplication(app);
  zv::gui::FindInstalledHelp(QCoreApplication::applicationDirPath());
  const zv::SystemClock clock;
  // The workspace is the current directory, as "zorvik" started there.
  const auto start = zv::FindStartDirectory();
  zv::Settings settings;
  if (!start || !zv::gui::LoadStartupSettings(settings, clock, *start))
    return 1;
  zv::gui::Shell shell(settings);
  DrawnSignal drawn(&shell.window(), fd);
  zv::gui::ShowMainWindow(shell.window());
  return app.exec();
}

// One start: milliseconds to the drawn window, or a negative value.
double TimeOneStart(const char* self) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const std::string fd_text = std::to_string(fds[1]);
  char child_flag[] = "--child";
  std::vector<char*> args = {const_cast<char*>(self), child_flag,
                             const_cast<char*>(fd_text.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, self, nullptr, nullptr, args.data(), environ) != 0)
    return -1;
  ::close(fds[1]);
  char byte = 0;
  const bool drawn = ::read(fds[0], &byte, 1) == 1;
  const double took = Millis(start);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return drawn ? took : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
    return RunChild(argc, argv, std::atoi(argv[2]));

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  char dir_name[] = "/tmp/zvstartXXXXXX";
  if (!::mkdtemp(dir_name)) return 1;
  std::filesystem::current_path(dir_name);
  // The first start writes the settings; it is not counted.
  if (TimeOneStart("/proc/self/exe") < 0) {
    std::fprintf(stderr, "startup_bench: the program did not start\n");
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double took = TimeOneStart("/proc/self/exe");
    if (took < 0) {
      std::fprintf(stderr, "startup_bench: the program did not start\n");
      return 1;
    }
    times.push_back(took);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir_name);
  std::sort(times.begin(), times.end());
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf(
      "start to drawn main window (%s, %d starts): best %.1f ms, median "
      "%.1f ms, worst %.1f ms (goal 100 on a quiet machine)\n",
      platform && *platform ? platform : "xcb", runs, times.front(),
      times[times.size() / 2], times.back());
  return 0;
}
