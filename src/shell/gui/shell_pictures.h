// The pictures of the shell's owner-drawn buttons: toolbar bitmaps on
// the 3-D buttons, fish icons on the panel's graphic buttons.
#pragma once

#include <QIcon>

class QWidget;

namespace zv::gui {

void SetToolbarPicture(QWidget* button, const char* bitmap_name);
void SetFishPicture(QWidget* button, const char* icon_name);
// The main window's icon "ZV2".
QIcon MainWindowIcon();

}  // namespace zv::gui
