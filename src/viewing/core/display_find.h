// Finding a word in the display file, for the display windows' find
// bar: the word is matched on the character boundaries of the Shift-JIS
// text (FindSjis), across the pieces of a long line, and the file is
// read a block of lines at a time, so a display of a 100 MB capture log
// is searched without being read whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "viewing/core/display_file.h"

namespace zv {

enum class FindDirection { Forward, Backward };

enum class FindStatus { Found, NotFound, Unreadable };

struct DisplayMatch {
  std::int64_t line = 0;    // the display line where the match begins
  std::uint64_t begin = 0;  // file offsets of the matched bytes
  std::uint64_t end = 0;
};

struct DisplayFindResult {
  FindStatus status = FindStatus::NotFound;
  DisplayMatch match;
};

// Forward: the first match that begins at or after file offset `from`;
// Backward: the last match that begins before it. Unreadable when the
// display file cannot be opened; an empty word is never found.
DisplayFindResult FindInDisplay(const std::string& display,
                                const DisplayIndex& index,
                                std::string_view word, std::uint64_t from,
                                FindDirection direction);

}  // namespace zv
