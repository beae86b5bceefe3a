/*
 * Paints two kinds of button into an in-memory ARGB buffer. All drawing here goes through
 * PixelBuffer::Set, which drops writes outside the buffer, so the routines built on it do no
 * clipping of their own. A 3-D button is built in a fixed order: picture or grey face, disabled
 * checkerboard, frame lines. The graphic button copies only an icon's painted pixels.
 */
#include "ui-support/core/button_pixels.h"

#include <algorithm>

namespace zv {

// Negative sizes become 0. The pixel count uses the clamped members, which are declared before
// pixels_ and so set first; the cast makes the product std::size_t rather than int.
PixelBuffer::PixelBuffer(int width, int height, Argb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

Argb PixelBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kUnpainted;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PixelBuffer::Set(int x, int y, Argb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void PixelBuffer::Fill(int x, int y, int w, int h, Argb colour) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) Set(col, row, colour);
}

void PixelBuffer::RowLine(int y, int x_from, int x_to, Argb colour) {
  for (int x = x_from; x <= x_to; ++x) Set(x, y, colour);
}

void PixelBuffer::ColumnLine(int x, int y_from, int y_to, Argb colour) {
  for (int y = y_from; y <= y_to; ++y) Set(x, y, colour);
}

namespace {

// Transparent source pixels are copied too and replace what the target held, unlike in
// DrawGraphicButton.
void CopyUnscaled(PixelBuffer& target, const PixelBuffer& picture, int x,
                  int y) {
  for (int row = 0; row < picture.height(); ++row)
    for (int col = 0; col < picture.width(); ++col)
      target.Set(x + col, y + row, picture.At(col, row));
}

// Nearest pixel, as the platform's stretch copy picks it: destination
// column i shows source column i * source width / destination width.
void CopyStretched(PixelBuffer& target, const PixelBuffer& picture,
                   PixelRect dest) {
  for (int row = 0; row < dest.height; ++row) {
    const int src_row = row * picture.height() / dest.height;
    for (int col = 0; col < dest.width; ++col) {
      // Multiplying before the rounding division keeps the precision: with 4 source columns over
      // 8, column 5 shows 5 * 4 / 8 = 2. As col < dest.width, the result stays inside the picture.
      const int src_col = col * picture.width() / dest.width;
      target.Set(dest.x + col, dest.y + row, picture.At(src_col, src_row));
    }
  }
}

}  // namespace

bool DrawPicture(PixelBuffer& target, const PixelBuffer& picture,
                 PixelRect dest, ScaleMode mode) {
  if (picture.empty()) return false;
  // Keeps zero divisors out of CopyStretched; true means only that the picture had pixels.
  if (dest.width <= 0 || dest.height <= 0) return true;
  const bool fits =
      picture.width() <= dest.width && picture.height() <= dest.height;
  if (mode == ScaleMode::kCentre && fits) {
    // The margin around the centred picture; the picture covers the rest.
    target.Fill(dest.x, dest.y, dest.width, dest.height, kLightGrey);
    // An odd spare pixel goes to the right or bottom: 7 in 10 leaves 1 on the left and 2 on the
    // right.
    CopyUnscaled(target, picture, dest.x + (dest.width - picture.width()) / 2,
                 dest.y + (dest.height - picture.height()) / 2);
  } else {
    CopyStretched(target, picture, dest);
  }
  return true;
}

FramePens FramePensFor(bool two_colour) {
  if (two_colour) return {kBlack, kWhite, kWhite, kWhite};
  return {kBlack, kWhite, kDarkGrey, kLightGrey};
}

// Columns count from the face's left edge but rows from the target's top, so moving the face down
// one row flips the pattern within it.
void DitherFace(PixelBuffer& target, PixelRect face) {
  for (int y = face.y; y < face.y + face.height; ++y)
    for (int x = face.x; x < face.x + face.width; ++x)
      if ((y + x - face.x) % 2 != 0) target.Set(x, y, kLightGrey);
}

void Draw3dButton(PixelBuffer& target, PixelRect item, const ButtonLook& look,
                  const PixelBuffer* picture, ScaleMode mode) {
  const int L = item.x, T = item.y;
  const int R = L + item.width - 1, B = T + item.height - 1;
  const int d = look.pressed ? 4 : 3;
  // For an item 20 wide at x 0 the face covers columns 3 to 16, or 4 to 17 when pressed: just what
  // the frame lines leave free.
  const PixelRect face{L + d, T + d, item.width - 6, item.height - 6};

  if (picture && !picture->empty())
    DrawPicture(target, *picture, face, mode);
  else
    target.Fill(face.x, face.y, face.width, face.height, kLightGrey);
  if (look.disabled) DitherFace(target, face);

  const FramePens pen = FramePensFor(look.two_colour);
  // The black ring, its corner pixels left out.
  target.RowLine(T, L + 1, R - 1, pen.black);
  target.RowLine(B, L + 1, R - 1, pen.black);
  target.ColumnLine(L, T + 1, B - 1, pen.black);
  target.ColumnLine(R, T + 1, B - 1, pen.black);

  if (!look.pressed) {
    // Highlight lines stop one pixel short, so the top-right and bottom-left corners of both bevel
    // rings belong to the shadow.
    target.RowLine(T + 1, L + 1, R - 2, pen.highlight);
    target.ColumnLine(L + 1, T + 2, B - 2, pen.highlight);
    target.RowLine(T + 2, L + 2, R - 3, pen.highlight);
    target.ColumnLine(L + 2, T + 3, B - 3, pen.highlight);
    target.RowLine(B - 1, L + 1, R - 1, pen.shadow);
    target.ColumnLine(R - 1, T + 1, B - 2, pen.shadow);
    target.RowLine(B - 2, L + 2, R - 2, pen.shadow);
    target.ColumnLine(R - 2, T + 2, B - 3, pen.shadow);
  } else {
    // Black is two pixels thick all round here; shadow and light run only along the top and left,
    // hence the shifted face.
    target.RowLine(T + 1, L + 1, R - 1, pen.black);
    target.ColumnLine(L + 1, T + 2, B - 1, pen.black);
    target.RowLine(B - 1, L + 1, R - 1, pen.black);
    target.ColumnLine(R - 1, T + 1, B - 2, pen.black);
    target.RowLine(T + 2, L + 2, R - 2, pen.shadow);
    target.ColumnLine(L + 2, T + 3, B - 2, pen.shadow);
    target.RowLine(T + 3, L + 3, R - 2, pen.light);
    target.ColumnLine(L + 3, T + 4, B - 2, pen.light);
  }
}

void DrawGraphicButton(PixelBuffer& target, const PixelBuffer& icon) {
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const Argb colour = icon.At(x, y);
      // Only alpha 0 is skipped; a partly transparent pixel overwrites the target without
      // blending.
      if ((colour >> 24) != 0) target.Set(x, y, colour);
    }
}

}  // namespace zv
