// The message boxes of the archive import: exact texts, captions,
// buttons and icons.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/core/user_interface.h"
#include "import/core/import_run.h"

namespace zv {

// The log name template has no "yy", "mm" or "dd": no name dates a log.
MessageBoxRequest UndatedTemplateBox(std::string_view name_template);
// The folder holds no capture log.
MessageBoxRequest NoCaptureLogsBox();
// "<N>個のログファイルを取り込みます", OK and Cancel.
MessageBoxRequest ImportQuestionBox(std::size_t log_count);
// A stop asked for ended the import between two scans.
MessageBoxRequest ImportCancelledBox();
// What the import stored, skipped and passed over.
MessageBoxRequest ImportSummaryBox(const ImportSummary& summary);

}  // namespace zv
