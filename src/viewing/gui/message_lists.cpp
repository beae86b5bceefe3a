#include "viewing/gui/message_lists.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenExtractedList(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenExtractedList");
}
int OpenAccumulatedList(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenAccumulatedList");
}

}  // namespace zv::gui
