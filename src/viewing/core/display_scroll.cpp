/*
 * Computes where a display window's top line goes for a key or scroll bar input, and the page
 * sizes this rests on. ApplyScroll leaves the scroll state untouched and returns a step, so the
 * new top takes effect when the caller stores it.
 */
#include "viewing/core/display_scroll.h"

namespace zv {

DisplayScroll& SharedDisplayScroll() {
  static DisplayScroll scroll;
  return scroll;
}

namespace {

// Here lines is the old top less the new one: positive towards the start, negative towards the
// end.
ScrollStep Move(std::int64_t top, std::int64_t lines) {
  return ScrollStep{true, top, lines};
}

// top / P < L / P; never true while P is 0.
bool BeforeLastPage(const DisplayScroll& s) {
  // Whole pages are compared: with P 10 and L 25, single steps can take top to 20, past L - P =
  // 15.
  return s.page_lines > 0 && s.top / s.page_lines < s.length / s.page_lines;
}

}  // namespace

ScrollStep ApplyScroll(const DisplayScroll& s, DisplayKind kind,
                       ScrollInput input, std::int64_t thumb) {
  const ScrollStep none{false, s.top, 0};
  const std::int64_t p = s.page_lines;
  const std::int64_t l = s.length;
  const bool scrollable = p < l;
  switch (input) {
    case ScrollInput::KeyUp:
    case ScrollInput::BarLineUp:
      if (s.top > 0 && scrollable) return Move(s.top - 1, 1);
      return none;
    case ScrollInput::BarLineDown:
      // A log dump stops at the last full page; other kinds share the key's rule below.
      if (kind == DisplayKind::LogDump) {
        if (s.top < l - p && scrollable) return Move(s.top + 1, -1);
        return none;
      }
      [[fallthrough]];
    case ScrollInput::KeyDown:
      if (BeforeLastPage(s) && scrollable) return Move(s.top + 1, -1);
      return none;
    case ScrollInput::KeyPageUp:
      if (s.top > 0 && scrollable) {
        // Less than a page remains above: top 4 with P 10 goes to 0 and reports 4 lines.
        if (p > s.top) return Move(0, s.top);
        return Move(s.top - p, p);
      }
      return none;
    case ScrollInput::KeyPageDown:
      if (BeforeLastPage(s) && scrollable) return Move(s.top + p, -p);
      return none;
    case ScrollInput::KeyHome:
      if (s.top > 0 && scrollable) return Move(0, s.top);
      return none;
    // A top beyond the last full page is brought back: with P 10 and L 25, top 20 becomes 15.
    case ScrollInput::KeyEnd:
      // The last page full, as the end of the scroll bar shows it.
      if (p > 0 && s.top != l - p && scrollable)
        return Move(l - p, s.top - (l - p));
      return none;
    case ScrollInput::BarThumbReleased:
      if (scrollable) return Move(thumb, s.top - thumb);
      return none;
    case ScrollInput::Other:
      return none;
  }
  return none;
}

std::int64_t ScrollRangeMax(const DisplayScroll& s) {
  return s.page_lines <= s.length ? s.length - s.page_lines : 0;
}

std::int64_t PageLinesFor(std::int64_t window_bottom,
                          std::int64_t line_height) {
  if (line_height <= 0 || window_bottom <= 0) return 0;
  const std::int64_t quotient = window_bottom / line_height;
  // Quotients above 3 lose two lines, so 25 gives 23 and 4 gives 2, while 3 stays 3.
  return quotient > 3 ? quotient - 2 : quotient;
}

std::int64_t LinesInView(std::int64_t view_height, std::int64_t line_height) {
  if (line_height <= 0 || view_height <= 0) return 0;
  // Rounds up to count a partly visible line: height 100 with lines of 16 gives 7.
  return (view_height + line_height - 1) / line_height;
}

}  // namespace zv
