// The docked layout and the fit-frame rule as pure arithmetic on
// rectangles (pixels), so that they are tested without a window.
//
// Docked layout: bars keep their own height (top, bottom) or width
// (left, right); in mode 0 the top and bottom bars lie between the side
// bars, which take the full height; in mode 1 the side bars lie between
// the top and bottom bars, which take the full width; the client panel
// takes what is left. The last child of a code gives that side's extent.
//
// Fit frame: the frame grows or shrinks so that its client area is the
// client panel plus the bars; its top-left corner stays, except that a
// top-level frame that fits on the screen is shifted left or up to end
// inside it. If the client area is still too low afterwards (a menu bar
// that wrapped to more lines), the frame grows by the shortfall.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace zv {

struct LayoutSize {
  int w = 0, h = 0;
  friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutRect {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// A child of the frame's client area in child order: its placement code
// (0 and 6 are never placed) and its present size.
struct DockedChild {
  int code = 0;
  LayoutSize size;
};

struct BarExtents {
  int top = 0, bottom = 0, left = 0, right = 0;  // T, B, Lw, Rw
};

BarExtents MeasureBars(std::span<const DockedChild> children);

// How the frame's size changed; only Restored and Maximized lay out.
enum class SizeKind { Restored, Minimized, Maximized };

// New place of every child (same order; nullopt: not moved), or nullopt
// for a size kind the layout ignores.
std::optional<std::vector<std::optional<LayoutRect>>> DockedLayout(
    std::span<const DockedChild> children, LayoutSize client, SizeKind kind,
    int mode);

struct FitFrameInput {
  LayoutRect frame;   // the frame's outer rectangle (decorations included)
  LayoutSize client;  // its present client area
  LayoutSize panel;   // the client panel's size
  BarExtents bars;
  bool is_child = false;  // a child frame is never shifted
  LayoutRect screen;      // the screen (for a top-level frame)
};

// The frame's new outer rectangle (steps 1 to 3 of the rule).
LayoutRect FitFrame(const FitFrameInput& in);

// Shifts a top-level frame into the screen where it fits (the move rule).
LayoutRect ShiftOntoScreen(LayoutRect frame, const LayoutRect& screen);

// Step 5: with the client area's height read again after the fit, the
// frame grown by the shortfall (moved by the same rule); the frame
// itself when nothing is missing.
LayoutRect GrowForShortfall(const LayoutRect& frame, int client_height,
                            int needed_height, bool is_child,
                            const LayoutRect& screen);

// Where the fitted client panel goes: (Lw, T), keeping its size.
LayoutRect PlaceClientPanel(LayoutSize panel, const BarExtents& bars);

}  // namespace zv
