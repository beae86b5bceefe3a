#include "dialogs/gui/mail_keyword_dialog.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenMailKeywordDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenMailKeywordDialog");
}

}  // namespace zv::gui
