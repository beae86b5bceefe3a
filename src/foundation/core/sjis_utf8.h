// Shift-JIS (code page 932) <-> UTF-8, for every output that leaves the
// program as UTF-8: the terminal lines of zorvik-cli and the exported
// mail. The core keeps bytes; this is the one converter at its edges.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Bytes that do not decode become one U+FFFD each; never dropped.
std::string SjisToUtf8(std::string_view sjis);

// nullopt when a character has no Shift-JIS form.
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

// Control characters of stored text (C0 but TAB and LF, DEL, C1) become
// U+FFFD, so that no byte of a log can steer a terminal or a mail
// reader. The text is UTF-8.
std::string ReplaceControls(std::string_view utf8);

// SjisToUtf8, then ReplaceControls.
std::string SjisToSafeUtf8(std::string_view sjis);

}  // namespace zv
