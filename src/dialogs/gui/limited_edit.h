// Byte limits on the edit fields of the settings dialogs. The stored
// fields have fixed lengths in bytes: titles, keywords and file names
// count Shift-JIS bytes (a full-width character two, as the old design
// counted them), directories count file-system bytes up to what the
// system takes. A limited field takes no text beyond its limit, neither
// typed nor pasted.
#pragma once

#include <optional>
#include <string>

#include "settings/core/date_templates.h"

class QLineEdit;
class QString;
class QWidget;

namespace zv::gui {

enum class FieldBytes { kShiftJis, kFileSystem };

// Limits of the data model, in bytes.
inline constexpr int kDirectoryLimit = static_cast<int>(kMaxDirectory);
inline constexpr int kTemplateLimit = 15;
inline constexpr int kSeqLimit = 7;
inline constexpr int kEntryFieldLimit = 127;

// Installs the limit on `edit` (owned by the edit).
void LimitFieldBytes(QLineEdit* edit, int limit, FieldBytes kind);

// Lifts the width rule of a field that does not scroll. Qt's frame and
// margins take more room than the old edit's did, so the narrowest
// fields (two-digit dates, the four-digit No.) would refuse the very
// text they were sized for; their byte or length limit still holds.
void DropWidthRule(QLineEdit* edit);

// Byte length of `text` as `kind` counts it; a character without a
// Shift-JIS form counts two, so that a limit still holds while it is
// being typed.
int FieldByteLength(const QString& text, FieldBytes kind);

// The Shift-JIS bytes of a title or keyword field, or nullopt after the
// message "入力エラー" that it holds a character Shift-JIS cannot write.
std::optional<std::string> ReadSjisField(QWidget* dialog, QLineEdit* edit);
// The file-system bytes of a directory or file-name field.
std::string ReadFsField(QLineEdit* edit);

// An input error box: caption "入力エラー", OK, exclamation.
void ShowInputError(QWidget* dialog, const char* text);

}  // namespace zv::gui
