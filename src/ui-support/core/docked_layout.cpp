/*
 * Computes places for docked bars, the client panel and the frame without touching a window.
 * DockedLayout has MeasureBars find one extent for each side before it places any child, so a
 * bar's place can depend on bars that come later in the list. The frame functions form a sequence:
 * FitFrame sizes the frame, then GrowForShortfall corrects it from a client height the caller
 * supplies.
 */
#include "ui-support/core/docked_layout.h"

#include <algorithm>

namespace zv {

BarExtents MeasureBars(std::span<const DockedChild> children) {
  BarExtents b;
  for (const DockedChild& c : children) {
    switch (c.code) {
      case 1:
        b.top = c.size.h;
        break;
      case 2:
        b.bottom = c.size.h;
        break;
      case 3:
        b.left = c.size.w;
        break;
      case 4:
        b.right = c.size.w;
        break;
      default:
        break;
    }
  }
  return b;
}

std::optional<std::vector<std::optional<LayoutRect>>> DockedLayout(
    std::span<const DockedChild> children, LayoutSize client, SizeKind kind,
    int mode) {
  if (kind != SizeKind::Restored && kind != SizeKind::Maximized)
    return std::nullopt;
  const BarExtents b = MeasureBars(children);
  const int cx = client.w;
  const int cy = client.h;
  // A client too small for its bars gives empty sizes, never negative ones.
  const auto dim = [](int v) { return std::max(v, 0); };
  // A width of 640 with side bars of 50 and 30 leaves 560; a width of 60 would leave -20, which
  // becomes 0.
  const int between_w = dim(cx - b.left - b.right);
  const int between_h = dim(cy - b.top - b.bottom);
  std::vector<std::optional<LayoutRect>> places;
  places.reserve(children.size());
  for (const DockedChild& c : children) {
    const int own_w = c.size.w;
    const int own_h = c.size.h;
    switch (c.code) {
      case 1:
        places.push_back(mode == 1 ? LayoutRect{0, 0, dim(cx), own_h}
                                   : LayoutRect{b.left, 0, between_w, own_h});
        break;
      case 2:
        // Only the size is clamped: y goes negative when the bar is taller than the client.
        places.push_back(
            mode == 1 ? LayoutRect{0, cy - own_h, dim(cx), own_h}
                      : LayoutRect{b.left, cy - own_h, between_w, own_h});
        break;
      case 3:
        places.push_back(mode == 1 ? LayoutRect{0, b.top, own_w, between_h}
                                   : LayoutRect{0, 0, own_w, dim(cy)});
        break;
      case 4:
        places.push_back(mode == 1
                             ? LayoutRect{cx - own_w, b.top, own_w, between_h}
                             : LayoutRect{cx - own_w, 0, own_w, dim(cy)});
        break;
      case 5:
        places.push_back(LayoutRect{b.left, b.top, between_w, between_h});
        break;
      default:
        // The empty entry keeps places[i] matched to children[i].
        places.push_back(std::nullopt);
        break;
    }
  }
  return places;
}

LayoutRect ShiftOntoScreen(LayoutRect frame, const LayoutRect& screen) {
  // A frame too wide for the screen keeps its x, and one past the left edge is not pulled back. On
  // a screen from 0 to 640, a frame at 500 that is 200 wide moves to 440.
  if (screen.w >= frame.w && frame.right() > screen.right())
    frame.x = screen.right() - frame.w;
  if (screen.h >= frame.h && frame.bottom() > screen.bottom())
    frame.y = screen.bottom() - frame.h;
  return frame;
}

LayoutRect FitFrame(const FitFrameInput& in) {
  // The difference carries the border over unchanged: frame 410, client 400, panel 300 and a left
  // bar of 50 give 410 - 100 + 50 = 360.
  const int dw = in.panel.w - in.client.w;
  const int dh = in.panel.h - in.client.h;
  LayoutRect r{in.frame.x, in.frame.y,
               in.frame.w + dw + in.bars.left + in.bars.right,
               in.frame.h + dh + in.bars.top + in.bars.bottom};
  return in.is_child ? r : ShiftOntoScreen(r, in.screen);
}

LayoutRect GrowForShortfall(const LayoutRect& frame, int client_height,
                            int needed_height, bool is_child,
                            const LayoutRect& screen) {
  // A client that is high enough returns the frame as it is, neither shrunk nor shifted.
  if (client_height >= needed_height) return frame;
  LayoutRect r = frame;
  r.h += needed_height - client_height;
  return is_child ? r : ShiftOntoScreen(r, screen);
}

LayoutRect PlaceClientPanel(LayoutSize panel, const BarExtents& bars) {
  return LayoutRect{bars.left, bars.top, panel.w, panel.h};
}

}  // namespace zv
