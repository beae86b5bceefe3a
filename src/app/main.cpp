// The desktop program: settings loaded from the current directory, the
// main window, the event loop, and the work files removed at exit. The
// command line is ignored, but for --version and --help, which answer on
// standard output before any window (or display) is needed.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "foundation/core/clock.h"
#include "foundation/core/file_system.h"
#include "resources/core/version.h"
#include "shell/gui/shell_startup.h"
#include "shell/gui/window_placement.h"
#include "ui-support/gui/app_setup.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvik [--version | --help]\n"
    "\n"
    "Starts the ZORVIK desktop program in the current directory, which\n"
    "holds its settings (ZVFILE.INI) and keyword entries (ZVWORD.INI).\n"
    "Other arguments are ignored. zorvik-cli offers the same work for\n"
    "scripts and terminals.\n";

// 0 or 1 when an argument asked for the version or the usage (the exit
// status), -1 to start the program.
int AnswerInformationOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      const std::string_view version = zv::ProgramVersion();
      std::printf("zorvik %.*s\n", static_cast<int>(version.size()),
                  version.data());
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
    } else {
      continue;
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  zv::KeepStandardStreamNumbersTaken();  // no file takes a closed one's place
  if (const int code = AnswerInformationOption(argc, argv); code >= 0)
    return code;
  QApplication app(argc, argv);
  zv::gui::SetUpApplication(app);
  zv::gui::FindInstalledHelp(QCoreApplication::applicationDirPath());

  const zv::SystemClock clock;
  zv::gui::LoadStartupSettings(clock);
  int code = 0;
  {
    zv::gui::Shell shell;
    zv::gui::ShowMainWindow(shell.window());
    code = app.exec();
  }
  zv::gui::RemoveWorkFilesAtExit();
  return code;
}
