#include "viewing/gui/log_dump_window.h"

#include "settings/core/settings.h"
#include "ui-support/gui/message_box.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/gui/display_window.h"

namespace zv::gui {

QWidget* OpenLogDump(QWidget* owner, const WindowCreation* creation) {
  const Settings& settings = AppSettings();
  if (!BuildLogDisplay(settings.capture_log, DisplayFilePath(settings))) {
    MessageBoxRequest box;
    box.text = "ログファイルを表示できません";
    box.icon = MessageIcon::Exclamation;
    ShowMessageBox(owner, box);
    return nullptr;
  }
  return OpenDisplayWindow(DisplayKind::LogDump, owner, creation);
}

}  // namespace zv::gui
