#include "ui-support/core/message_text.h"

#include "resources/core/string_table.h"

namespace zv {

std::optional<MessageText> ComposeMessageText(int id, std::string_view extra) {
  MessageText m;
  if (id != 0) {
    const std::optional<std::string_view> text = LoadTableString(id);
    if (!text) return std::nullopt;
    m.text = std::string(text->substr(0, kMessageTextMax));
  }
  // The name is left out rather than cut: a cut path would mislead.
  if (!extra.empty() && m.text.size() + 1 + extra.size() <= kMessageTextMax)
    m.appended = " " + std::string(extra);
  return m;
}

}  // namespace zv
