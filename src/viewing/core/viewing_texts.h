// The marks that the viewing parts look for in accumulation files.
#pragma once

#include <string_view>

namespace zv::vtext {

// What every header line holds, as the readers test it (25 bytes: the
// start of the run the scanners write).
inline constexpr std::string_view kSelectingTextMark =
    ">>--- Selecting Text ----";

// Header prefixes of the three kinds, directly followed by the date.
inline constexpr std::string_view kMailHeader = "---<<Mail";
inline constexpr std::string_view kBoardHeader = "---<<Message";
inline constexpr std::string_view kOtherHeader = "---<<Other";

}  // namespace zv::vtext
