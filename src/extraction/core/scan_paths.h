// Limits of the data model that the scanners hold to.
#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

// Capture logs and accumulation files are read in pieces of this many
// bytes at most.
inline constexpr std::size_t kLinePieceLength = 127;

// A path longer than this cannot be opened: it is treated as a file that
// cannot be opened, never cut short into another file's name.
inline constexpr std::size_t kMaxScanPath = 63;

inline bool FitsPath(std::string_view path) {
  return !path.empty() && path.size() <= kMaxScanPath;
}

}  // namespace zv
