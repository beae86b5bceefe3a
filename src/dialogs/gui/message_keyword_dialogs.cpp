#include "dialogs/gui/message_keyword_dialogs.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenBoardKeywordDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenBoardKeywordDialog");
}
int OpenOtherKeywordDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenOtherKeywordDialog");
}

}  // namespace zv::gui
