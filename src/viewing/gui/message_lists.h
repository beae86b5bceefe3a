// Entry points opened from the command dispatcher.
#pragma once

class QWidget;

namespace zv::gui {

int OpenExtractedList(QWidget* owner);
int OpenAccumulatedList(QWidget* owner);

}  // namespace zv::gui
