// Templates of the browsing dialogs: the two message lists and the
// title list.
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& ExtractedListTemplate();    // "SELLIST"
const DialogTemplate& AccumulatedListTemplate();  // "SMRYLIST"
const DialogTemplate& TitleListTemplate();        // "TITLELIST"

// Control ids.
inline constexpr int kExtractedListBox = 10010;
inline constexpr int kExtractedHelpButton = 10009;
inline constexpr int kAccumulatedListBox = 10012;
inline constexpr int kAccumulatedHelpButton = 10011;
inline constexpr int kListFishButton = 100;
inline constexpr int kTitleListBox = 10080;
inline constexpr int kTitleListLabel = 10081;
inline constexpr int kTitleFishButton = 104;

}  // namespace zv
