// The template of the mail export dialog "MSGEXPORT": the format, the
// target, "書出し" and the progress of a running export.
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& ExportDialogTemplate();  // "MSGEXPORT"

// Control ids.
inline constexpr int kExportMbox = 10100;
inline constexpr int kExportMaildir = 10101;
inline constexpr int kExportTarget = 10102;
inline constexpr int kExportBrowse = 10103;  // "参照..."
inline constexpr int kExportHelpButton = 10104;
inline constexpr int kExportFishButton = 10105;
inline constexpr int kExportProgress = 10106;

}  // namespace zv
