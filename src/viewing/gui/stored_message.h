// Shows stored messages in a new message-display window owned by
// `owner`: the display file is built from the accumulation file for the
// key (the number token), as the title list's "表示" does; when it cannot
// be, the box "指定したメッセージは表示できません" and no window. With a
// word, the window opens with its find bar on the word, found.
#pragma once

#include <string>
#include <string_view>

#include <QString>

class QWidget;

namespace zv {
struct Settings;
}  // namespace zv

namespace zv::gui {

// Into the display file of `settings`.
bool ShowStoredMessage(QWidget* owner, const Settings& settings,
                       const std::string& source, std::string_view key,
                       const QString& word = {});

}  // namespace zv::gui
