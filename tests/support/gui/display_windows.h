// Display windows delete themselves only when closed: a test deletes
// those it left open, so the next test starts without them.
#pragma once

#include <QApplication>

#include "viewing/gui/display_window.h"

namespace zv::test {

inline void DeleteDisplayWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<gui::DisplayWindow*>(w)) delete w;
}

}  // namespace zv::test
