/*
 * Checks the arithmetic that places docked bars in a client area and fits a frame round a panel.
 * Each child carries a code for its edge: 1 top, 2 bottom, 3 left, 4 right, and 5 for the panel
 * that takes what is left. Results come back in the order of the children, so a child that is not
 * placed still has its empty entry.
 */
#include "ui-support/core/docked_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

using Places = std::vector<std::optional<LayoutRect>>;

// The main window: toolbar 600 x 28, status line 430 x 24, panel 600 x 240.
const std::vector<DockedChild> kMainChildren{
    {1, {316, 28}}, {2, {430, 24}}, {5, {600, 240}}};

// A bar keeps its own height but takes the client's width, so the 316 wide toolbar becomes 600
// wide. The panel gets 292 - 28 - 24 = 240 rows, and when maximized 900 - 28 - 24 = 848.
TEST(DockedLayout, MainWindowBarsTakeTheWidthAndThePanelTheRest) {
  const auto places =
      DockedLayout(kMainChildren, {600, 292}, SizeKind::Restored, 0);
  ASSERT_TRUE(places);
  EXPECT_EQ(*places,
            (Places{LayoutRect{0, 0, 600, 28}, LayoutRect{0, 268, 600, 24},
                    LayoutRect{0, 28, 600, 240}}));
  const auto maxed =
      DockedLayout(kMainChildren, {1280, 900}, SizeKind::Maximized, 0);
  ASSERT_TRUE(maxed);
  EXPECT_EQ(*maxed,
            (Places{LayoutRect{0, 0, 1280, 28}, LayoutRect{0, 876, 1280, 24},
                    LayoutRect{0, 28, 1280, 848}}));
}

TEST(DockedLayout, MinimizedMovesNothing) {
  EXPECT_FALSE(DockedLayout(kMainChildren, {0, 0}, SizeKind::Minimized, 0));
}

TEST(DockedLayout, FourBarsInBothModes) {
  // top 20 high, bottom 10 high, left 30 wide, right 40 wide, a frame
  // child (0) and a modal dialog (6) that are never placed.
  const std::vector<DockedChild> children{
      {1, {5, 20}}, {2, {5, 10}}, {3, {30, 5}}, {4, {40, 5}},
      {5, {1, 1}},  {0, {9, 9}},  {6, {9, 9}}};
  struct Case {
    int mode;
    Places want;
  };
  // Mode 0 gives the side bars the full height and the top and bottom bars the 200 - 30 - 40 = 130
  // columns between them. Mode 1 gives the top and bottom bars the full width and the side bars
  // 100 - 20 - 10 = 70 rows.
  const Case cases[] = {
      {0,
       {LayoutRect{30, 0, 130, 20}, LayoutRect{30, 90, 130, 10},
        LayoutRect{0, 0, 30, 100}, LayoutRect{160, 0, 40, 100},
        LayoutRect{30, 20, 130, 70}, std::nullopt, std::nullopt}},
      {1,
       {LayoutRect{0, 0, 200, 20}, LayoutRect{0, 90, 200, 10},
        LayoutRect{0, 20, 30, 70}, LayoutRect{160, 20, 40, 70},
        LayoutRect{30, 20, 130, 70}, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    const auto places =
        DockedLayout(children, {200, 100}, SizeKind::Restored, c.mode);
    ASSERT_TRUE(places);
    EXPECT_EQ(*places, c.want) << "mode " << c.mode;
  }
}

TEST(DockedLayout, LastBarOfACodeGivesTheExtentAndTinyClientsGiveNoNegatives) {
  const std::vector<DockedChild> children{
      {1, {5, 20}}, {1, {5, 30}}, {5, {1, 1}}};
  // Two bars with the same code do not add up: the extent is 30, not 20 + 30. In a client only 25
  // high the panel's height would be 25 - 30 = -5, and is held at 0.
  EXPECT_EQ(MeasureBars(children).top, 30);
  const auto places = DockedLayout(children, {10, 25}, SizeKind::Restored, 0);
  ASSERT_TRUE(places);
  EXPECT_EQ((*places)[2], (LayoutRect{0, 30, 10, 0}));
}

// The new client is 600 x (240 + 28 + 24) = 600 x 292, and the decorations make the frame 608 x
// 342. A frame past the right edge moves to 1024 - 608 = 416; with the offset screen the edge is
// 1024 + 1280 = 2304, which gives 1696.
TEST(FitFrame, ClientBecomesPanelPlusBarsAndFrameShiftsOntoTheScreen) {
  const BarExtents bars{28, 24, 0, 0};
  const LayoutRect screen{0, 0, 1024, 768};
  struct Case {
    const char* what;
    LayoutRect frame;
    LayoutSize client;
    bool is_child;
    LayoutRect screen;
    LayoutRect want;
  };
  // Frame decorations: 8 wide, 50 high (title and menu bar).
  const Case cases[] = {
      {"stays where it is",
       {100, 50, 408, 350},
       {400, 300},
       false,
       screen,
       {100, 50, 608, 342}},
      {"shifted left",
       {900, 50, 408, 350},
       {400, 300},
       false,
       screen,
       {416, 50, 608, 342}},
      {"shifted up",
       {100, 700, 408, 350},
       {400, 300},
       false,
       screen,
       {100, 426, 608, 342}},
      {"larger than the screen: not shifted",
       {900, 700, 408, 350},
       {400, 300},
       false,
       LayoutRect{0, 0, 500, 300},
       {900, 700, 608, 342}},
      {"child frame: never shifted",
       {900, 700, 408, 350},
       {400, 300},
       true,
       screen,
       {900, 700, 608, 342}},
      {"screen with an offset",
       {1900, 50, 408, 350},
       {400, 300},
       false,
       LayoutRect{1024, 0, 1280, 1024},
       {1696, 50, 608, 342}},
  };
  for (const Case& c : cases) {
    FitFrameInput in;
    in.frame = c.frame;
    in.client = c.client;
    in.panel = {600, 240};
    in.bars = bars;
    in.is_child = c.is_child;
    in.screen = c.screen;
    EXPECT_EQ(FitFrame(in), c.want) << c.what;
  }
  EXPECT_EQ(PlaceClientPanel({600, 240}, bars), (LayoutRect{0, 28, 600, 240}));
}

// The 292 - 272 = 20 missing rows are added to the frame's height. From y = 420 the grown frame
// would end at 782, so it moves up to 768 - 362 = 406.
TEST(FitFrame, WrappedMenuBarGrowsTheFrameByTheShortfall) {
  const LayoutRect screen{0, 0, 1024, 768};
  const LayoutRect fitted{100, 50, 608, 342};
  // The menu bar took a second line of 20 pixels: the client is 272 high.
  EXPECT_EQ(GrowForShortfall(fitted, 272, 292, false, screen),
            (LayoutRect{100, 50, 608, 362}));
  // Nothing missing: unchanged.
  EXPECT_EQ(GrowForShortfall(fitted, 292, 292, false, screen), fitted);
  // Grown past the bottom edge: moved up by the same rule.
  EXPECT_EQ(GrowForShortfall({100, 420, 608, 342}, 272, 292, false, screen),
            (LayoutRect{100, 406, 608, 362}));
}

}  // namespace
}  // namespace zv
