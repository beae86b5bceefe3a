// The template of the archive import's progress dialog "IMPORTLOG".
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

// Controls of "IMPORTLOG".
inline constexpr int kImportLogField = 10090;     // the log being read
inline constexpr int kImportBar = 10091;          // share of the whole done
inline constexpr int kImportCountsField = 10092;  // logs done, stored
inline constexpr int kImportStopButton = 2;       // "中止"

const DialogTemplate& ImportProgressTemplate();

}  // namespace zv
