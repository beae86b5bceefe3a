// Entry points opened from the command dispatcher.
#pragma once

class QWidget;

namespace zv::gui {

int OpenBaseDateDialog(QWidget* owner);

}  // namespace zv::gui
