// Limits of the data model that the file readers hold to, under the
// names the viewing code uses; the settings layer owns the values.
#pragma once

#include <cstddef>
#include <string_view>

#include "settings/core/date_templates.h"
#include "settings/core/dos_text.h"

namespace zv {

// Capture logs and accumulation files are read in pieces of this many
// bytes at most.
inline constexpr std::size_t kLinePieceLength = kTextPieceLength;

// A path longer than this cannot be opened: it is treated as a file that
// cannot be opened, never cut short into another file's name.
inline constexpr std::size_t kMaxScanPath = kMaxPath;

inline bool FitsPath(std::string_view path) { return PathFits(path); }

}  // namespace zv
