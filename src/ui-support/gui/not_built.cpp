/*
 * Shows an information box naming `what`, which must not be null, and returns 2 whatever the
 * answer.
 */
#include "ui-support/gui/not_built.h"

#include <string>

#include "ui-support/gui/message_box.h"

namespace zv::gui {

int ShowNotBuiltYet(QWidget* owner, const char* what) {
  MessageBoxRequest r;
  r.text = std::string(what) + " はまだ用意されていません";
  r.icon = MessageIcon::Information;
  ShowMessageBox(owner, r);
  return 2;
}

}  // namespace zv::gui
