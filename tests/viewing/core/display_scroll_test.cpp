/*
 * Checks the scroll arithmetic of the display windows with plain numbers, without opening a
 * window. Table rows and a short walk feed a DisplayScroll and one input to ApplyScroll, then
 * compare the step it returns: whether the view moved, the new top line and the signed distance.
 * The helpers for the scroll range, the page size and the lines in view are checked at their
 * limits. Tops, lengths and pages are in lines; the pixel height enters through the line height
 * alone.
 */
#include "viewing/core/display_scroll.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// A row gives the state before the input and the step expected after it. lines is the old top less
// the new one, so moving down is negative: ThumbBackTo3 goes from 25 to 3 and expects 22, while
// PageDownFrom0 goes from 0 to 20 and expects -20. A row that does not move keeps its top and
// expects 0.
struct ScrollCase {
  const char* name;
  DisplayKind kind;
  std::int64_t top, length, page;
  ScrollInput input;
  // Matters for BarThumbReleased, where it is the line the thumb was dropped on; the rows for
  // other inputs pass 0.
  std::int64_t thumb;
  bool moved;
  std::int64_t new_top, lines;
};

constexpr auto kMsg = DisplayKind::Message;
constexpr auto kLog = DisplayKind::LogDump;
using In = ScrollInput;

// Two lower limits meet here. The keys stop at the largest multiple of P not above L, 45 / 20 * 20
// = 40, while the scroll range ends at L - P = 25. A key can therefore leave top beyond the range,
// and End then moves back up, as from 40 to 25.
const ScrollCase kCases[] = {
    // P = 20, L = 45
    {"PageDownFrom0", kMsg, 0, 45, 20, In::KeyPageDown, 0, true, 20, -20},
    {"PageDownFrom20", kMsg, 20, 45, 20, In::KeyPageDown, 0, true, 40, -20},
    {"PageDownStopsAt40", kMsg, 40, 45, 20, In::KeyPageDown, 0, false, 40, 0},
    {"DownFrom39", kMsg, 39, 45, 20, In::KeyDown, 0, true, 40, -1},
    {"DownStopsAt40", kMsg, 40, 45, 20, In::KeyDown, 0, false, 40, 0},
    {"PageUpFrom5", kMsg, 5, 45, 20, In::KeyPageUp, 0, true, 0, 5},
    {"PageUpFrom20", kMsg, 20, 45, 20, In::KeyPageUp, 0, true, 0, 20},
    {"PageUpFrom40", kMsg, 40, 45, 20, In::KeyPageUp, 0, true, 20, 20},
    {"PageUpAt0", kMsg, 0, 45, 20, In::KeyPageUp, 0, false, 0, 0},
    {"UpFrom1", kMsg, 1, 45, 20, In::KeyUp, 0, true, 0, 1},
    {"UpAt0", kMsg, 0, 45, 20, In::KeyUp, 0, false, 0, 0},
    {"BarUpFrom7", kMsg, 7, 45, 20, In::BarLineUp, 0, true, 6, 1},
    {"ThumbTo40", kMsg, 0, 45, 20, In::BarThumbReleased, 40, true, 40, -40},
    {"ThumbBackTo3", kMsg, 25, 45, 20, In::BarThumbReleased, 3, true, 3, 22},
    // The message window's arrow is the Down key; the log dump's stops
    // at the end of the scroll range, 25.
    {"MsgBarDownPast25", kMsg, 25, 45, 20, In::BarLineDown, 0, true, 26, -1},
    {"LogBarDownTo25", kLog, 24, 45, 20, In::BarLineDown, 0, true, 25, -1},
    {"LogBarDownStops", kLog, 25, 45, 20, In::BarLineDown, 0, false, 25, 0},
    {"LogKeyDownPast25", kLog, 25, 45, 20, In::KeyDown, 0, true, 26, -1},
    {"LogKeyDownStopsAt40", kLog, 40, 45, 20, In::KeyDown, 0, false, 40, 0},
    // P = 20, L = 40: Down and Page Down reach 40, a page with no line.
    {"L40PageDownTo40", kMsg, 20, 40, 20, In::KeyPageDown, 0, true, 40, -20},
    {"L40DownTo40", kMsg, 39, 40, 20, In::KeyDown, 0, true, 40, -1},
    {"L40DownStops", kMsg, 40, 40, 20, In::KeyDown, 0, false, 40, 0},
    // L <= P: nothing scrolls.
    {"ShortDown", kMsg, 0, 20, 20, In::KeyDown, 0, false, 0, 0},
    {"ShortPageDown", kMsg, 0, 5, 20, In::KeyPageDown, 0, false, 0, 0},
    {"ShortThumb", kMsg, 0, 5, 20, In::BarThumbReleased, 3, false, 0, 0},
    {"ShortLogBar", kLog, 0, 20, 20, In::BarLineDown, 0, false, 0, 0},
    // Before the first paint P is 0: what divides by P does nothing.
    {"NoPaintDown", kMsg, 0, 45, 0, In::KeyDown, 0, false, 0, 0},
    {"NoPaintPageDown", kMsg, 0, 45, 0, In::KeyPageDown, 0, false, 0, 0},
    // Ctrl+Home and Ctrl+End: the first line, the last full page.
    {"HomeFrom30", kMsg, 30, 45, 20, In::KeyHome, 0, true, 0, 30},
    {"HomeAt0", kMsg, 0, 45, 20, In::KeyHome, 0, false, 0, 0},
    {"EndFrom0", kLog, 0, 45, 20, In::KeyEnd, 0, true, 25, -25},
    {"EndAtTheEnd", kLog, 25, 45, 20, In::KeyEnd, 0, false, 25, 0},
    {"EndFromPastTheRange", kMsg, 40, 45, 20, In::KeyEnd, 0, true, 25, 15},
    {"ShortEnd", kMsg, 0, 5, 20, In::KeyEnd, 0, false, 0, 0},
    {"NoPaintEnd", kLog, 0, 45, 0, In::KeyEnd, 0, false, 0, 0},
    {"DeepEnd", kLog, 0, 2000000, 20, In::KeyEnd, 0, true, 1999980, -1999980},
    {"NoPaintUp", kMsg, 3, 45, 0, In::KeyUp, 0, true, 2, 1},
    {"OtherInput", kMsg, 5, 45, 20, In::Other, 0, false, 5, 0},
    // Wider than 16 bits.
    {"DeepPageDown", kLog, 1999980, 2000000, 20, In::KeyPageDown, 0, true,
     2000000, -20},
    {"DeepThumb", kLog, 0, 2000000, 20, In::BarThumbReleased, 1999980, true,
     1999980, -1999980},
};

TEST(DisplayScroll, FollowsTheScrollTable) {
  for (const ScrollCase& c : kCases) {
    SCOPED_TRACE(c.name);
    DisplayScroll s;
    s.top = c.top;
    s.length = c.length;
    s.page_lines = c.page;
    s.line_height = 16;
    const ScrollStep step = ApplyScroll(s, c.kind, c.input, c.thumb);
    EXPECT_EQ(step.moved, c.moved);
    EXPECT_EQ(step.top, c.new_top);
    EXPECT_EQ(step.lines, c.lines);
  }
}

TEST(DisplayScroll, PageDownWalkFrom0With45Lines) {
  DisplayScroll s{0, 45, 16, 20};
  std::vector<std::int64_t> tops;
  // Five rounds are more than the walk needs: 0 goes to 20, then 40, and the third Page Down
  // reports no move. The loop must end through moved, since a step too many would add a third top.
  for (int i = 0; i < 5; ++i) {
    const ScrollStep step = ApplyScroll(s, kMsg, In::KeyPageDown);
    if (!step.moved) break;
    s.top = step.top;
    tops.push_back(s.top);
  }
  EXPECT_EQ(tops, (std::vector<std::int64_t>{20, 40}));
}

// The range is the length less the page, held at 0 when the text is shorter. The page size loses
// two lines from a quotient of 4 on, so 63 pixels give 3 lines but 64 give 2. A zero line height
// yields 0 instead of a division by zero.
TEST(DisplayScroll, RangeAndPageLines) {
  EXPECT_EQ(ScrollRangeMax({0, 45, 16, 20}), 25);
  EXPECT_EQ(ScrollRangeMax({0, 20, 16, 20}), 0);
  EXPECT_EQ(ScrollRangeMax({0, 5, 16, 20}), 0);
  EXPECT_EQ(ScrollRangeMax({0, 0, 0, 0}), 0);

  EXPECT_EQ(PageLinesFor(768, 16), 46);  // 48 - 2
  EXPECT_EQ(PageLinesFor(63, 16), 3);    // quotient 3 is kept
  EXPECT_EQ(PageLinesFor(64, 16), 2);    // 4 - 2
  EXPECT_EQ(PageLinesFor(768, 0), 0);
  EXPECT_EQ(PageLinesFor(-5, 16), 0);

  // A paint draws every line that shows, the last one perhaps in part:
  // far more than 32 on a 1080-pixel screen.
  EXPECT_EQ(LinesInView(1040, 16), 65);
  // One pixel beyond 65 whole lines of 16 uncovers a 66th, so the count rounds up.
  EXPECT_EQ(LinesInView(1041, 16), 66);
  EXPECT_EQ(LinesInView(15, 16), 1);
  EXPECT_EQ(LinesInView(0, 16), 0);
  EXPECT_EQ(LinesInView(1040, 0), 0);
}

}  // namespace
}  // namespace zv
