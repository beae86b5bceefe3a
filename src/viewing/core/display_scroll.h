// The scroll state shared by every display window (message display and
// log dump), and the scroll rules as a pure function of top, L, P and
// the input. Counts are 64-bit: a display file of a 100 MB capture log
// holds far more than 32,767 lines.
#pragma once

#include <cstdint>

namespace zv {

struct DisplayScroll {
  std::int64_t top = 0;          // display-file line drawn at the top
  std::int64_t length = 0;       // L: lines of the display file
  std::int64_t line_height = 0;  // H: pixels per line (set by a paint)
  std::int64_t page_lines = 0;   // P: 0 until a paint opened the file
};

// The one instance of the program.
DisplayScroll& SharedDisplayScroll();

enum class DisplayKind { Message, LogDump };

enum class ScrollInput {
  KeyUp,
  KeyDown,
  KeyPageUp,
  KeyPageDown,
  KeyHome,  // Ctrl+Home: to the first line
  KeyEnd,   // Ctrl+End: to the last page, top = L - P
  BarLineUp,
  BarLineDown,
  BarThumbReleased,  // with the thumb position
  Other,             // every input that does nothing
};

struct ScrollStep {
  bool moved = false;
  std::int64_t top = 0;    // the new top
  std::int64_t lines = 0;  // distance; positive moves the text down
};

// The new top and the distance for one input. Down and Page Down go on
// to the largest multiple of P not above L; the log dump's scroll-bar
// arrow stops at the end of the scroll range, L - P.
ScrollStep ApplyScroll(const DisplayScroll& scroll, DisplayKind kind,
                       ScrollInput input, std::int64_t thumb = 0);

// The scroll bar's maximum: L - P when P <= L, else 0.
std::int64_t ScrollRangeMax(const DisplayScroll& scroll);

// P from the bottom edge of the whole window in screen coordinates: the
// quotient by H, less 2 when it is greater than 3; 0 while H is 0.
std::int64_t PageLinesFor(std::int64_t window_bottom, std::int64_t line_height);

// The lines a paint draws from top: every line that shows in a client
// area `view_height` pixels high, the last one perhaps in part; 0 while
// H is 0.
std::int64_t LinesInView(std::int64_t view_height, std::int64_t line_height);

}  // namespace zv
