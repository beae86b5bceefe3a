// The desktop program: the workspace chosen (DIR, the current directory,
// or asked for), its settings loaded, the main window, the event loop,
// and the work files removed at exit. --version and --help answer on
// standard output before any window (or display) is needed.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/core/clock.h"
#include "foundation/core/file_system.h"
#include "resources/core/version.h"
#include "settings/core/settings.h"
#include "shell/gui/shell_startup.h"
#include "shell/gui/window_placement.h"
#include "shell/gui/workspace_choice.h"
#include "ui-support/gui/app_setup.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvik [--version | --help] [DIR]\n"
    "\n"
    "Starts the ZORVIK desktop program in the workspace DIR (default: the\n"
    "current directory), which holds its settings (ZVFILE.INI) and keyword\n"
    "entries (ZVWORD.INI). Where there are none, it asks for the workspace\n"
    "(offering the one opened last) and offers to make one. One desktop\n"
    "program runs per workspace. zorvik-cli offers the same work for\n"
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

  // The first argument that is no option names the workspace.
  std::string given;
  for (int i = 1; i < argc && given.empty(); ++i)
    if (argv[i][0] != '-') given = argv[i];
  const auto workspace = zv::gui::ChooseWorkspace(given);
  if (!workspace) return 0;  // the user chose none
  // Relative paths typed in the dialogs are taken in the workspace.
  if (::chdir(workspace->empty() ? "/" : workspace->c_str()) != 0) return 1;
  const zv::SystemClock clock;
  // The program's settings record, owned here and lent to the shell.
  zv::Settings settings;
  if (!zv::gui::LoadStartupSettings(settings, clock, *workspace)) return 1;
  zv::gui::RememberWorkspace(*workspace);
  int code = 0;
  {
    zv::gui::Shell shell(settings);
    zv::gui::ShowMainWindow(shell.window());
    code = app.exec();
  }
  zv::gui::RemoveWorkFilesAtExit(settings);
  return code;
}
