/*
 * Builds the display file for one key and opens a message window on it. The build comes first
 * because the window paints the file as it opens.
 */
#include "viewing/gui/stored_message.h"

#include "settings/core/settings.h"
#include "ui-support/gui/message_box.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/gui/display_window.h"

namespace zv::gui {

bool ShowStoredMessage(QWidget* owner, const Settings& settings,
                       const std::string& source, std::string_view key,
                       const QString& word) {
  const std::string display_file = DisplayFilePath(settings);
  if (!BuildMessageDisplay(source, display_file, key)) {
    MessageBoxRequest box;
    box.text = "指定したメッセージは表示できません";
    ShowMessageBox(owner, box);
    return false;
  }
  // Only the window decides the result: a word that is not found still returns true, with the
  // answer in the find bar.
  if (!word.isEmpty())
    return OpenMessageDisplayFinding(owner, display_file, word) != nullptr;
  return OpenMessageDisplay(owner, display_file) != nullptr;
}

}  // namespace zv::gui
