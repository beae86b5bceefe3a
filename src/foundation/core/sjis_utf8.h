// Shift-JIS (code page 932) <-> UTF-8, for every output that leaves the
// program as UTF-8: the terminal lines of zorvik-cli and the exported
// mail. The core keeps bytes; this is the one converter at its edges,
// with the one rule of what control characters of a text may pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Bytes that do not decode become one U+FFFD each; never dropped. The
// conversion is iconv's (code page 932), taken once into a table of
// every character.
std::string SjisToUtf8(std::string_view sjis);
void AppendSjisAsUtf8(std::string_view sjis, std::string* out);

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

// Names of files (file-system bytes, UTF-8) are held to the limits of
// the old design in Shift-JIS bytes, the length they had there: "ログ"
// counts 4, not the 6 bytes of its UTF-8. A character without a
// Shift-JIS form, or a byte that is no UTF-8, counts 2.
std::size_t NameSjisLength(std::string_view name);
// The longest start of name of at most limit such bytes, ending on a
// whole character.
std::string CutNameToSjisLength(std::string_view name, std::size_t limit);
// How many file-system bytes a name of limit Shift-JIS bytes may take
// (a half-width katakana is 1 byte in Shift-JIS, 3 in UTF-8).
inline constexpr std::size_t NameBytesFor(std::size_t limit) {
  return 3 * limit;
}

// Which control characters a text keeps on its way out.
enum class KeptControls {
  kTabAndLineEnds,      // TAB, LF and a CR directly before LF: a text of lines
  kTabAndLf,            // TAB and LF: stored lines given LF line ends (mail)
  kNone,                // one field of a TAB line, or a one-line message
  kLineBreaksAsBlanks,  // one field of a TAB line, TAB, LF and CR as blanks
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
// The same, appended to *out in one pass.
void AppendTerminalText(std::string_view sjis, KeptControls kept,
                        std::string* out);
// The same for each field of a line of TAB-divided fields alone, a TAB
// between them: a lead byte at a field's end never takes the TAB after
// it, and no control byte's fate hangs on the field after it.
void AppendTerminalFields(std::string_view sjis, KeptControls kept,
                          std::string* out);

// Stored text as exported and searched: TAB and LF kept, nothing else.
inline std::string SjisToSafeUtf8(std::string_view sjis) {
  return SjisToTerminalText(sjis, KeptControls::kTabAndLf);
}

}  // namespace zv
