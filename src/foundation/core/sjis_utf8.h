// Shift-JIS (code page 932) <-> UTF-8, for every output that leaves the
// program as UTF-8: the terminal lines of zorvik-cli and the exported
// mail. The core keeps bytes; this is the one converter at its edges,
// with the one rule of what control characters of a text may pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Bytes that do not decode become one U+FFFD each; never dropped.
std::string SjisToUtf8(std::string_view sjis);

// nullopt when a character has no Shift-JIS form.
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

// A text the user gave (an argument, a typed field) in Shift-JIS: the
// Unicode forms that input methods and pasted text give are first mapped
// to their code page 932 forms (U+301C to U+FF5E, U+2212 to U+FF0D,
// U+2014 to U+2015, U+2016 to U+2225, U+00A2/U+00A3/U+00AC to
// U+FFE0/U+FFE1/U+FFE2). Without bytes, `unencodable` is the first
// character (UTF-8) that has no Shift-JIS form, or the first byte that
// is not UTF-8; nothing is ever converted in part.
struct UserTextSjis {
  std::optional<std::string> bytes;
  std::string unencodable;
};
UserTextSjis UserTextToSjis(std::string_view utf8);

// Which control characters a text keeps on its way out.
enum class KeptControls {
  kTabAndLineEnds,  // TAB, LF and a CR directly before LF: a text of lines
  kTabAndLf,        // TAB and LF: stored lines given LF line ends (mail)
  kNone,            // one field of a TAB line, or a one-line message
};

// The text with every control character it does not keep as U+FFFD: the
// C0 characters (ESC among them), DEL and the C1 characters (U+0080 to
// U+009F), so that log text can neither move the cursor, clear the
// screen, retitle the window nor forge lines or fields of the output, and
// no byte of a log steers a mail reader. Other bytes pass unchanged, also
// ones that are not UTF-8 (paths).
std::string ReplaceControlCharacters(
    std::string_view utf8, KeptControls kept = KeptControls::kTabAndLineEnds);

// Shift-JIS text as the terminal gets it: SjisToUtf8, then
// ReplaceControlCharacters.
std::string SjisToTerminalText(
    std::string_view sjis, KeptControls kept = KeptControls::kTabAndLineEnds);

// Stored text as exported and searched: TAB and LF kept, nothing else.
inline std::string SjisToSafeUtf8(std::string_view sjis) {
  return SjisToTerminalText(sjis, KeptControls::kTabAndLf);
}

}  // namespace zv
