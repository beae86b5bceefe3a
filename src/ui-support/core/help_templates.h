// The button bar of the help window, "HELPBAR": "目次" (the contents),
// "戻る" and "進む" (back and forward through the topics read).
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& HelpBarTemplate();  // "HELPBAR"

// Control ids.
inline constexpr int kHelpContentsButton = 101;
inline constexpr int kHelpBackButton = 102;
inline constexpr int kHelpForwardButton = 103;

}  // namespace zv
