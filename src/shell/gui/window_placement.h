// Where the main window opens: where it was closed the last time (the
// corner of its frame), kept with the user's settings (user_settings.h),
// never in ZVFILE.INI. The first run, or a place that lies on no screen
// any more, opens it where the window manager puts it. The size is
// always the fitted one.
#pragma once

class QPoint;

namespace zv::gui {

class ShellWindow;

// Fits the window round its panels and shows it at its last place.
void ShowMainWindow(ShellWindow& window);

// Keeps the place of a window that closes: the top left corner of its
// frame (before it was minimized).
void RememberMainWindowPlace(const QPoint& place);

}  // namespace zv::gui
