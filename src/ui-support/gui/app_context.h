// Application-wide handles of the desktop program: the user interface
// the core talks through, and the main window that owns the dialogs.
#pragma once

#include "foundation/core/user_interface.h"

class QWidget;

namespace zv::gui {

// The desktop's UserInterface (message boxes, wait cursor, log commands,
// information fields). Until the shell sets one, a plain one that only
// shows message boxes is used.
UserInterface& AppUi();
void SetAppUi(UserInterface* ui);

QWidget* MainWindow();  // may be null (tests, before start-up)
void SetMainWindow(QWidget* window);

}  // namespace zv::gui
