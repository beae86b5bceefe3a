// The template of the message search dialog "MSGSEARCH": the words, the
// kind, the months, "検索", and the results listed as the title list
// lists its lines (date, number, title).
#pragma once

#include <array>
#include <string_view>

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& SearchDialogTemplate();  // "MSGSEARCH"

// Control ids.
inline constexpr int kSearchWords = 10090;
inline constexpr int kSearchKind = 10091;
inline constexpr int kSearchFrom = 10092;
inline constexpr int kSearchTo = 10093;
inline constexpr int kSearchRun = 10094;  // "検索"
inline constexpr int kSearchResults = 10095;
inline constexpr int kSearchHelpButton = 10096;
inline constexpr int kSearchFishButton = 10097;
inline constexpr int kSearchCount = 10098;  // how many were found

// The items of the kind list, in order: every set, mail, board, other.
inline constexpr std::array<std::string_view, 4> kSearchKindItems = {
    "全部", "ﾒｰﾙ", "ﾒｯｾｰｼﾞ", "任意"};

}  // namespace zv
