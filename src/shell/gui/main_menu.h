// Menu 2 on the main window's menu bar: one QAction per command id
// (object name "ctl<id>"), the greying of the commands that need a
// capture log each time a menu opens, and the status texts of the
// highlighted item.
#pragma once

class QMenuBar;
class QWidget;

namespace zv {
struct Settings;
}

namespace zv::gui {

// Fills `bar`; chosen items go to the command dispatcher with `receiver`
// as the receiving window. The log items follow the capture log of
// `settings`, which must outlive the bar.
void BuildMainMenu(QMenuBar* bar, QWidget* receiver, const Settings& settings);

}  // namespace zv::gui
