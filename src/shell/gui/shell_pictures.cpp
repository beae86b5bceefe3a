#include "shell/gui/shell_pictures.h"

#include "resources/gui/pictures.h"

namespace zv::gui {

void SetToolbarPicture(QWidget* button, const char* bitmap_name) {
  (void)button;
  (void)bitmap_name;
}

void SetFishPicture(QWidget* button, const char* icon_name) {
  (void)button;
  (void)icon_name;
}

QIcon MainWindowIcon() { return ProgramIcon(); }

}  // namespace zv::gui
