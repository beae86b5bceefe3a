// The main window of the desktop program, which owns the dialogs and
// receives the exit command.
#pragma once

class QWidget;

namespace zv::gui {

QWidget* MainWindow();  // may be null (tests, before start-up)
void SetMainWindow(QWidget* window);

}  // namespace zv::gui
