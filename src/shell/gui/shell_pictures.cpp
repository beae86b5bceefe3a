/*
 * Casts a plain widget to the owner-drawn button class that takes the picture; a null widget or
 * one of another class is left as it is.
 */
#include "shell/gui/shell_pictures.h"

#include "resources/gui/pictures.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {

void SetToolbarPicture(QWidget* button, const char* bitmap_name) {
  if (auto* b = qobject_cast<Button3d*>(button))
    b->SetBitmap(bitmap_name, ScaleMode::kCentre);
}

void SetFishPicture(QWidget* button, const char* icon_name) {
  if (auto* b = qobject_cast<GraphicButton*>(button)) b->SetIcon(icon_name);
}

QIcon MainWindowIcon() { return ProgramIcon(); }

}  // namespace zv::gui
