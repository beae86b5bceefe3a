// Shift-JIS (code page 932) <-> UTF-8 at the terminal edge of zorvik-cli.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::cli {

// Bytes that do not decode become one U+FFFD each; never dropped.
std::string SjisToUtf8(std::string_view sjis);

// nullopt when a character has no Shift-JIS form.
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

}  // namespace zv::cli
