#include "viewing/gui/log_dump_window.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenLogDump(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenLogDump");
}

}  // namespace zv::gui
