/*
 * Rebuilds the display file from the capture log, then opens a log window on it. The file has to
 * be complete first, because opening a window paints it at once.
 */
#include "viewing/gui/log_dump_window.h"

#include "settings/core/settings.h"
#include "ui-support/gui/message_box.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/gui/display_window.h"

namespace zv::gui {

QWidget* OpenLogDump(QWidget* owner, const Settings& settings,
                     const WindowCreation* creation) {
  const std::string display_file = DisplayFilePath(settings);
  // A failed build ends here, so no window opens on it.
  if (!BuildLogDisplay(settings.capture_log, display_file)) {
    MessageBoxRequest box;
    box.text = "ログファイルを表示できません";
    box.icon = MessageIcon::Exclamation;
    ShowMessageBox(owner, box);
    return nullptr;
  }
  return OpenDisplayWindow(DisplayKind::LogDump, owner, display_file, creation);
}

}  // namespace zv::gui
