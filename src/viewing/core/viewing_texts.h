// Shift-JIS byte strings of the viewing parts, each with its text.
#pragma once

#include <string_view>

namespace zv::vtext {

// The mark every header line of an accumulation file holds.
inline constexpr std::string_view kSelectingTextMark =
    ">>--- Selecting Text ----";

// Header prefixes of the three kinds.
inline constexpr std::string_view kMailHeader = "---<<Mail";
inline constexpr std::string_view kBoardHeader = "---<<Message";
inline constexpr std::string_view kOtherHeader = "---<<Other";

// "★タイトル"
inline constexpr std::string_view kTitleMark =
    "\x81\x9a\x83\x5e\x83\x43\x83\x67\x83\x8b";
// "発信者："
inline constexpr std::string_view kSenderMark =
    "\x94\xad\x90\x4d\x8e\xd2\x81\x46";
// "文書名："
inline constexpr std::string_view kDocumentNameMark =
    "\x95\xb6\x8f\x91\x96\xbc\x81\x46";

// Kind words of the message lists: "ﾒｰﾙ", "ﾒｯｾｰｼﾞ", "ﾌﾘｰ".
inline constexpr std::string_view kMailWord = "\xd2\xb0\xd9";
inline constexpr std::string_view kBoardWord = "\xd2\xaf\xbe\xb0\xbc\xde";
inline constexpr std::string_view kOtherWord = "\xcc\xd8\xb0";

// Label prefixes: "メッセージ：", "任意指定：".
inline constexpr std::string_view kBoardLabel =
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x81\x46";
inline constexpr std::string_view kOtherLabel =
    "\x94\x43\x88\xd3\x8e\x77\x92\xe8\x81\x46";
// Label suffixes: "　【抽出】", "　【累積】" (a full-width blank first).
inline constexpr std::string_view kExtractedSuffix =
    "\x81\x40\x81\x79\x92\x8a\x8f\x6f\x81\x7a";
inline constexpr std::string_view kAccumulatedSuffix =
    "\x81\x40\x81\x79\x97\xdd\x90\xcf\x81\x7a";

}  // namespace zv::vtext
