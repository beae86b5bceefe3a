// What the desktop remembers between runs about its windows (where the
// main window was closed, the size of the help window): Qt's settings
// file "ZORVIK/zorvik.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME, usually ~/.config). Never the settings file of the
// start-up directory: that one holds the user's data settings.
#pragma once

#include <memory>

class QSettings;

namespace zv::gui {

std::unique_ptr<QSettings> OpenUserSettings();

}  // namespace zv::gui
