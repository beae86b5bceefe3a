// Menu 2 on the main window's menu bar: one QAction per command id
// (object name "ctl<id>"), the greying of the commands that need a
// capture log each time a menu opens, and the status texts of the
// highlighted item.
#pragma once

class QMenuBar;
class QWidget;

namespace zv::gui {

// Fills `bar`; chosen items go to the command dispatcher with `receiver`
// as the receiving window.
void BuildMainMenu(QMenuBar* bar, QWidget* receiver);

}  // namespace zv::gui
