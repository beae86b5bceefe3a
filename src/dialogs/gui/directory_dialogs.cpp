#include "dialogs/gui/directory_dialogs.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenDefaultLogDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenDefaultLogDialog");
}
int OpenAccumulationDirDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenAccumulationDirDialog");
}
int OpenWorkDirDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenWorkDirDialog");
}

}  // namespace zv::gui
