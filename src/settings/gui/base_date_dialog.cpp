/*
 * Hands the owner window and this entry point's name to ShowNotBuiltYet and returns its result.
 */
#include "settings/gui/base_date_dialog.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenBaseDateDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenBaseDateDialog");
}

}  // namespace zv::gui
