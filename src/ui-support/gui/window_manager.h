// What the desktop's window manager does for the program's windows. On
// a bare X server (no window manager) nobody answers a request to
// maximize: a window asked to open maximized stays at its normal place.
#pragma once

class QWidget;

namespace zv::gui {

// False when the windows run on an X server without a window manager
// that maximizes (none announces itself on the root window).
bool WindowManagerMaximizes();

// Shows `window` maximized; where `manager_maximizes` is false it takes
// the free area of its screen itself, which is what maximizing gives.
void ShowMaximizedWindow(QWidget* window, bool manager_maximizes);

}  // namespace zv::gui
