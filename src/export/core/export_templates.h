// The templates of the mail export dialog "MSGEXPORT" (the format, the
// target, "書出し") and of its progress dialog "EXPORTRUN".
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& ExportDialogTemplate();  // "MSGEXPORT"
// The progress dialog of a running export, "EXPORTRUN" ("書出し中").
const DialogTemplate& ExportProgressTemplate();

// Control ids.
inline constexpr int kExportMbox = 10100;
inline constexpr int kExportMaildir = 10101;
inline constexpr int kExportTarget = 10102;
inline constexpr int kExportBrowse = 10103;  // "参照..."
inline constexpr int kExportHelpButton = 10104;
inline constexpr int kExportFishButton = 10105;
inline constexpr int kExportProgress = 10106;
// Controls of "EXPORTRUN".
inline constexpr int kExportRunTarget = 10107;  // where the mail goes
inline constexpr int kExportRunBar = 10108;     // share of the files read
inline constexpr int kExportRunCounts = 10109;  // messages written so far
inline constexpr int kExportRunStop = 2;        // "中止"

}  // namespace zv
