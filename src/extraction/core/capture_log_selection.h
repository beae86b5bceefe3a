// Choosing a capture log (the open-file dialog itself belongs to the
// desktop program): the chosen path becomes the selected capture log,
// the capture-log-present flag is set and the log commands are enabled.
#pragma once

#include <cstddef>
#include <string_view>

#include "settings/core/date_templates.h"
#include "ui-support/core/user_interface.h"

namespace zv {

struct Settings;

// The selected capture log holds at most this many bytes (file-system
// bytes: what the system takes).
inline constexpr std::size_t kCaptureLogPathMax = kMaxPath;

// The dialog's title, filters and options.
inline constexpr std::string_view kCaptureLogDialogTitle =
    "ログファイル任意指定";
inline constexpr std::string_view kCaptureLogFilters =
    "Log Files (*.LOG)|*.log|All Files (*.*)|*.*|";

// chosen: the full path (file-system bytes). A path longer than the
// selected capture log can hold, or one of the program's own files
// (settings, accumulation or work file), is refused with a box and
// changes nothing; returns whether the path was taken.
bool SelectCaptureLog(Settings& settings, UserInterface& ui,
                      std::string_view chosen);

}  // namespace zv
