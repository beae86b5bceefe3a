// The desktop program: settings loaded from the current directory, the
// main window, the event loop, and the work files removed at exit. The
// command line is ignored.
#include <QApplication>

#include "foundation/core/clock.h"
#include "foundation/core/file_system.h"
#include "shell/gui/shell_startup.h"
#include "shell/gui/window_placement.h"
#include "ui-support/gui/app_setup.h"

int main(int argc, char** argv) {
  zv::KeepStandardStreamNumbersTaken();  // no file takes a closed one's place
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
