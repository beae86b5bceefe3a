// The program's pictures, loaded by resource name as the old resources
// were: toolbar bitmaps ("TBOPEN" ... 20 x 16, 16 colours), icons ("ZV1"
// to "ZV7", 32 x 32, 16 colours) and the help-mode cursor "HELP" (32 x
// 32, monochrome, hot spot at the arrow's tip). Names are matched without
// regard to case; each kind is looked up only among its own kind.
#pragma once

#include <string_view>

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace zv::gui {

// ARGB32 images; a null image when no picture of that kind has the name.
QImage LoadBitmapPicture(std::string_view name);
QImage LoadIconPicture(std::string_view name);

// The "HELP" cursor (Qt's what's-this cursor if the picture is missing).
QCursor LoadHelpCursor();

// The main window's class icon, "ZV2".
QIcon ProgramIcon();

}  // namespace zv::gui
