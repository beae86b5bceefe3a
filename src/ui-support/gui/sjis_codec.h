// Shift-JIS (code page 932) at the edge of the GUI: the core keeps bytes,
// widgets show and edit QString.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace zv::gui {

// Bytes that do not decode (a double-byte character cut at a piece end)
// become one replacement mark each, never dropped.
QString SjisToQString(std::string_view bytes);

// Maps what input methods and pasted text give (U+301C, U+2212, ...) to
// the code page 932 forms first; nullopt when a character has no
// Shift-JIS form, so nothing is ever stored half-converted.
std::optional<std::string> QStringToSjis(const QString& text);

// Shift-JIS length in bytes (a full-width character counts 2), or -1.
int SjisByteLength(const QString& text);

// File-system bytes (paths, directories, file-name templates).
QString FsToQString(std::string_view bytes);
std::string QStringToFs(const QString& text);

}  // namespace zv::gui
