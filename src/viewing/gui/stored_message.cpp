#include "viewing/gui/stored_message.h"

#include "settings/core/settings.h"
#include "ui-support/gui/message_box.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/gui/display_window.h"

namespace zv::gui {

bool ShowStoredMessage(QWidget* owner, const std::string& source,
                       std::string_view key, const QString& word) {
  if (!BuildMessageDisplay(source, DisplayFilePath(AppSettings()), key)) {
    MessageBoxRequest box;
    box.text = "指定したメッセージは表示できません";
    ShowMessageBox(owner, box);
    return false;
  }
  if (!word.isEmpty()) return OpenMessageDisplayFinding(owner, word) != nullptr;
  return OpenMessageDisplay(owner) != nullptr;
}

}  // namespace zv::gui
