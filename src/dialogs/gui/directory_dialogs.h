// Entry points opened from the command dispatcher.
#pragma once

class QWidget;

namespace zv::gui {

int OpenDefaultLogDialog(QWidget* owner);
int OpenAccumulationDirDialog(QWidget* owner);
int OpenWorkDirDialog(QWidget* owner);

}  // namespace zv::gui
