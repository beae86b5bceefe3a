// The text of a string-table message box: the table's text with a name
// appended after one blank, within the 200-byte text buffer of the
// message box (at most 199 bytes of text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

inline constexpr std::size_t kMessageTextMax = 199;

struct MessageText {
  std::string text;      // the table's text (UTF-8)
  std::string appended;  // " " + the name, or empty when it is left out
};

// String `id` (0: the empty text) with `extra` appended when the whole
// text stays within kMessageTextMax bytes; nullopt when the table has no
// such string.
std::optional<MessageText> ComposeMessageText(int id, std::string_view extra);

// The text shown when a string cannot be loaded.
inline constexpr std::string_view kCannotLoadString = "Cannot load string.";

}  // namespace zv
