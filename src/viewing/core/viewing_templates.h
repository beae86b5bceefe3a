// Templates of the browsing dialogs: the two message lists and the
// title list.
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& ExtractedListTemplate();    // "SELLIST"
const DialogTemplate& AccumulatedListTemplate();  // "SMRYLIST"
const DialogTemplate& TitleListTemplate();        // "TITLELIST"
// The find bar docked at the foot of a display window.
const DialogTemplate& FindBarTemplate();  // "FINDBAR"

// Control ids.
inline constexpr int kExtractedListBox = 10010;
inline constexpr int kExtractedHelpButton = 10009;
inline constexpr int kAccumulatedListBox = 10012;
inline constexpr int kAccumulatedHelpButton = 10011;
inline constexpr int kListFishButton = 100;
inline constexpr int kTitleListBox = 10080;
inline constexpr int kTitleListLabel = 10081;
inline constexpr int kTitleFishButton = 104;
inline constexpr int kFindLabel = 10090;
inline constexpr int kFindField = 10091;
inline constexpr int kFindNextButton = 10092;
inline constexpr int kFindPreviousButton = 10093;
inline constexpr int kFindMessage = 10094;

// The display windows' context menu: the copy and find comforts. Texts
// are UTF-8; id 0 is a separator. The ids name the actions (`ctl<id>`)
// beside the window's "表示終了" (4000, 4001).
struct DisplayMenuItem {
  int id;
  const char* text;
};
inline constexpr int kDisplayCopy = 4002;
inline constexpr int kDisplaySelectAll = 4003;
inline constexpr int kDisplayFind = 4004;
inline constexpr DisplayMenuItem kDisplayMenu[] = {
    {kDisplayCopy, "コピー"},
    {kDisplaySelectAll, "すべて選択"},
    {0, ""},
    {kDisplayFind, "検索..."},
};

}  // namespace zv
