#include "dialogs/gui/info_dialogs.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenAboutDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenAboutDialog");
}
int OpenTermsDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenTermsDialog");
}

}  // namespace zv::gui
