// Entry points opened from the command dispatcher.
#pragma once

class QWidget;

namespace zv::gui {

int OpenBoardKeywordDialog(QWidget* owner);
int OpenOtherKeywordDialog(QWidget* owner);

}  // namespace zv::gui
