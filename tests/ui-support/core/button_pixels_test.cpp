/*
 * Checks button and picture drawing pixel by pixel in small in-memory buffers. Frames are compared
 * as rows of letters, one letter per pixel, so an expected image can be read in the source.
 * Scaling and placement are checked with pictures whose pixels hold their own coordinates, so a
 * target pixel tells which source pixel landed there. The face of a raised button starts three
 * pixels in from its corner, that of a pressed one four.
 */
#include "ui-support/core/button_pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

constexpr Argb kRed = 0xFFFF0000;

char Letter(Argb c) {
  switch (c) {
    case kUnpainted:
      return '.';
    case kBlack:
      return 'K';
    case kWhite:
      return 'W';
    case kDarkGrey:
      return 'D';
    case kLightGrey:
      return 'g';
    case kRed:
      return 'r';
    default:
      return '?';
  }
}

std::vector<std::string> Map(const PixelBuffer& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string row;
    for (int x = 0; x < b.width(); ++x) row += Letter(b.At(x, y));
    rows.push_back(row);
  }
  return rows;
}

// A picture whose every pixel says where it came from: red x, green y.
PixelBuffer Coded(int w, int h) {
  // Each coordinate gets eight bits, so a coded picture may be at most 256 pixels on a side before
  // its values run into the next byte.
  PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.Set(x, y, 0xFF000000u | (Argb(x) << 16) | (Argb(y) << 8) | 0x55u);
  return p;
}
int SourceX(Argb c) { return int((c >> 16) & 0xFF); }
int SourceY(Argb c) { return int((c >> 8) & 0xFF); }
// Full alpha and the blue byte 0x55 mark a coded pixel; SourceX and SourceY mean something only
// once this has been found true.
bool IsCoded(Argb c) { return (c & 0xFF) == 0x55 && (c >> 24) == 0xFF; }

struct FrameCase {
  const char* name;
  ButtonLook look;
  std::vector<std::string> expected;
};

// A 10 x 8 button whose 4 x 2 face is a stretched red picture.
TEST(Button3d, FramesPixelByPixel) {
  // The frame takes six pixels from each dimension: 10 - 6 = 4 columns and 8 - 6 = 2 rows are left
  // for the face. Pressed, the face keeps its size but moves one pixel right and down, from (3, 3)
  // to (4, 4).
  const std::vector<FrameCase> cases = {
      {"raised",
       {},
       {".KKKKKKKK.", "KWWWWWWWDK", "KWWWWWWDDK", "KWWrrrrDDK", "KWWrrrrDDK",
        "KWDDDDDDDK", "KDDDDDDDDK", ".KKKKKKKK."}},
      {"pressed",
       {.pressed = true},
       {".KKKKKKKK.", "KKKKKKKKKK", "KKDDDDDDKK", "KKDgggggKK", "KKDgrrrrKK",
        "KKDgrrrrKK", "KKKKKKKKKK", ".KKKKKKKK."}},
      {"disabled",
       {.disabled = true},
       {".KKKKKKKK.", "KWWWWWWWDK", "KWWWWWWDDK", "KWWgrgrDDK", "KWWrgrgDDK",
        "KWDDDDDDDK", "KDDDDDDDDK", ".KKKKKKKK."}},
      {"raised two-colour",
       {.two_colour = true},
       {".KKKKKKKK.", "KWWWWWWWWK", "KWWWWWWWWK", "KWWrrrrWWK", "KWWrrrrWWK",
        "KWWWWWWWWK", "KWWWWWWWWK", ".KKKKKKKK."}},
      {"pressed two-colour",
       {.pressed = true, .two_colour = true},
       {".KKKKKKKK.", "KKKKKKKKKK", "KKWWWWWWKK", "KKWWWWWWKK", "KKWWrrrrKK",
        "KKWWrrrrKK", "KKKKKKKKKK", ".KKKKKKKK."}},
  };
  const PixelBuffer red(1, 1, kRed);
  for (const FrameCase& c : cases) {
    PixelBuffer b(10, 8);
    Draw3dButton(b, {0, 0, 10, 8}, c.look, &red, ScaleMode::kStretch);
    EXPECT_EQ(Map(b), c.expected) << c.name;
  }
}

// The item starts at (2, 1), so map row 4 is button row 3, the first row of the face, after two
// columns that stay unpainted.
TEST(Button3d, NoPictureGivesPlainGreyFaceAndRespectsItemOrigin) {
  PixelBuffer b(12, 10);
  Draw3dButton(b, {2, 1, 10, 8}, {}, nullptr, ScaleMode::kStretch);
  const auto map = Map(b);
  EXPECT_EQ(map[0], "............");
  EXPECT_EQ(map[1], "...KKKKKKKK.");
  EXPECT_EQ(map[4], "..KWWggggDDK");
  EXPECT_EQ(map[8], "...KKKKKKKK.");
  EXPECT_EQ(map[9], "............");
}

// The toolbar's 26 x 20 button: the 20 x 16 bitmap is taller than the
// 20 x 14 face and is stretched into it, every column kept.
TEST(Button3d, ToolbarButtonStretchesTallBitmapIntoFace) {
  const PixelBuffer picture = Coded(20, 16);
  for (bool pressed : {false, true}) {
    PixelBuffer b(26, 20);
    Draw3dButton(b, {0, 0, 26, 20}, {.pressed = pressed}, &picture,
                 ScaleMode::kCentre);
    const int d = pressed ? 4 : 3;
    std::vector<int> rows;
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 20; ++x) {
        const Argb c = b.At(d + x, d + y);
        ASSERT_TRUE(IsCoded(c)) << x << "," << y;
        EXPECT_EQ(SourceX(c), x);
      }
      rows.push_back(SourceY(b.At(d, d + y)));
    }
    // The source row is y * 16 / 14 rounded down: face row 6 takes row 6 and face row 7 takes row
    // 8, so source rows 7 and 15 are dropped.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13,
                                      14}));
    EXPECT_FALSE(IsCoded(b.At(d - 1, d)));
    EXPECT_FALSE(IsCoded(b.At(d + 20, d)));
  }
}

// A 32 x 25 button has a 26 x 19 face: the bitmap fits and stands
// unscaled at (3, 1) inside the face with a light-grey margin around it.
TEST(Button3d, LargerButtonCentresBitmapOnLightGrey) {
  const PixelBuffer picture = Coded(20, 16);
  for (bool pressed : {false, true}) {
    PixelBuffer b(32, 25);
    Draw3dButton(b, {0, 0, 32, 25}, {.pressed = pressed}, &picture,
                 ScaleMode::kCentre);
    const int d = pressed ? 4 : 3;
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 26; ++x) {
        const Argb c = b.At(d + x, d + y);
        // The spare space is 26 - 20 = 6 columns and 19 - 16 = 3 rows. Half of 3 rounds down to 1,
        // which leaves one grey row above the picture and two below it.
        const bool inside = x >= 3 && x < 23 && y >= 1 && y < 17;
        if (inside) {
          ASSERT_TRUE(IsCoded(c)) << x << "," << y;
          EXPECT_EQ(SourceX(c), x - 3);
          EXPECT_EQ(SourceY(c), y - 1);
        } else {
          EXPECT_EQ(c, kLightGrey) << x << "," << y << " pressed " << pressed;
        }
      }
  }
}

TEST(Button3d, DisabledCheckerboardCoversPictureOnly) {
  const PixelBuffer picture = Coded(20, 16);
  PixelBuffer b(26, 20);
  Draw3dButton(b, {0, 0, 26, 20}, {.disabled = true}, &picture,
               ScaleMode::kCentre);
  for (int y = 3; y < 17; ++y)
    for (int x = 3; x < 23; ++x) {
      // The pattern starts grey at the face's corner: (3, 3) gives 3, odd and so grey, while (4,
      // 3) gives 4 and keeps the picture.
      const bool grey = (y + x - 3) % 2 != 0;
      EXPECT_EQ(b.At(x, y) == kLightGrey, grey) << x << "," << y;
      EXPECT_EQ(IsCoded(b.At(x, y)), !grey) << x << "," << y;
    }
  // The frame stays the raised one.
  EXPECT_EQ(b.At(1, 1), kWhite);
  EXPECT_EQ(b.At(24, 18), kDarkGrey);
}

TEST(DrawPicture, CentreModeTable) {
  struct Case {
    int pw, ph;      // picture
    PixelRect dest;  // into a 12 x 10 target
    int x0, y0;      // where source pixel (0, 0) lands
    bool stretched;
  };
  // In the second case a 5 x 3 picture goes into 10 x 8 at (1, 1): 5 spare pixels each way halve
  // to 2, so its corner lands at (3, 3).
  const std::vector<Case> cases = {
      {4, 4, {0, 0, 12, 10}, 4, 3, false},
      {5, 3, {1, 1, 10, 8}, 3, 3, false},  // halves rounded toward zero
      {12, 10, {0, 0, 12, 10}, 0, 0, false},
      {13, 4, {0, 0, 12, 10}, 0, 0, true},  // too wide: stretched
      {4, 11, {0, 0, 12, 10}, 0, 0, true},  // too tall: stretched
  };
  for (const Case& c : cases) {
    PixelBuffer target(12, 10);
    ASSERT_TRUE(
        DrawPicture(target, Coded(c.pw, c.ph), c.dest, ScaleMode::kCentre));
    const Argb origin = target.At(c.x0, c.y0);
    ASSERT_TRUE(IsCoded(origin)) << c.pw << "x" << c.ph;
    EXPECT_EQ(SourceX(origin), 0);
    EXPECT_EQ(SourceY(origin), 0);
    int grey = 0, painted = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        grey += target.At(x, y) == kLightGrey;
        painted += target.At(x, y) != kUnpainted;
      }
    EXPECT_EQ(painted, c.dest.width * c.dest.height);
    // A centred 4 x 4 picture in 12 x 10 leaves 120 - 16 = 104 grey pixels; a stretched one covers
    // the whole destination and leaves none.
    EXPECT_EQ(grey, c.stretched ? 0 : painted - c.pw * c.ph);
  }
}

TEST(DrawPicture, EmptyPictureDrawsNothing) {
  PixelBuffer target(4, 4);
  EXPECT_FALSE(
      DrawPicture(target, PixelBuffer(), {0, 0, 4, 4}, ScaleMode::kStretch));
  EXPECT_EQ(Map(target)[0], "....");
}

// The 32 x 32 icon is drawn unscaled, so its last four rows fall outside the 28-row button. Its
// one unpainted pixel lets the white below show through.
TEST(GraphicButton, IconAtCornerClippedAndTransparentKept) {
  PixelBuffer icon(32, 32, kRed);
  icon.Set(0, 0, kUnpainted);
  PixelBuffer b(32, 28, kWhite);
  DrawGraphicButton(b, icon);
  EXPECT_EQ(b.At(0, 0), kWhite);
  EXPECT_EQ(b.At(1, 0), kRed);
  EXPECT_EQ(b.At(31, 27), kRed);
}

}  // namespace
}  // namespace zv
