// Entry points opened from the command dispatcher.
#pragma once

class QWidget;

namespace zv::gui {

int OpenAboutDialog(QWidget* owner);
int OpenTermsDialog(QWidget* owner);

}  // namespace zv::gui
