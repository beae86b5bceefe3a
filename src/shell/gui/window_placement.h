// Where the main window opens: where it was closed the last time (the
// place of its restored frame, and whether it was maximized), kept with
// the user's settings (user_settings.h), never in ZVFILE.INI. The first
// run, or a place that lies on no screen any more, opens it where the
// window manager puts it. The restored size is always the fitted one.
#pragma once

class QPoint;

namespace zv::gui {

class ShellWindow;

// Fits the window round its panels and shows it at its last place.
void ShowMainWindow(ShellWindow& window);

// Keeps the place of a window that closes: `restored_place` is the top
// left corner of its frame when neither maximized nor minimized.
void RememberMainWindowPlace(const QPoint& restored_place, bool maximized);

}  // namespace zv::gui
