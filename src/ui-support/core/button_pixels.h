// Pixel rules of the owner-drawn buttons: the 3-D button (a picture face
// inside a black ring with a raised or pressed frame, a grey checkerboard
// over a disabled face) and the graphic button (an icon flat at the
// button's corner). Everything works on a plain ARGB pixel buffer, so the
// rules are tested without a window and the widgets only copy the result.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

// 0xAARRGGBB, the layout of Qt's ARGB32 images; alpha 0 is "not painted".
using Argb = std::uint32_t;

inline constexpr Argb kBlack = 0xFF000000;
inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr Argb kDarkGrey = 0xFF7F7F7F;   // shadow pen
inline constexpr Argb kLightGrey = 0xFFC0C0C0;  // faces, margins, dither
inline constexpr Argb kUnpainted = 0x00000000;

// A rectangle of pixels; writes outside it are clipped.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Argb fill = kUnpainted);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  Argb At(int x, int y) const;  // kUnpainted outside
  void Set(int x, int y, Argb colour);
  void Fill(int x, int y, int w, int h, Argb colour);
  void RowLine(int y, int x_from, int x_to, Argb colour);  // inclusive
  void ColumnLine(int x, int y_from, int y_to, Argb colour);

  Argb* data() { return pixels_.data(); }
  const Argb* data() const { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Argb> pixels_;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class ScaleMode : int {
  kStretch = 1,  // the whole picture scaled to the rectangle
  kCentre = 2,   // unscaled in the middle on light grey when it fits
};

// Draws picture into dest of target. A picture that does not fit the
// rectangle in centre mode is stretched. Returns false for an empty
// picture (nothing is drawn).
bool DrawPicture(PixelBuffer& target, const PixelBuffer& picture,
                 PixelRect dest, ScaleMode mode);

struct ButtonLook {
  bool pressed = false;
  bool disabled = false;
  bool two_colour = false;  // a 2-colour device: every grey pen is white
};

// The frame's pens for a device; black is black on every device.
struct FramePens {
  Argb black;
  Argb highlight;
  Argb shadow;
  Argb light;
};
FramePens FramePensFor(bool two_colour);

// Draws a 3-D button over the item rectangle: the face (w - 6) x (h - 6)
// at offset 3 (4 when pressed) holding the picture, or plain light grey
// when picture is null; the checkerboard when disabled; then the frame.
// Only the four corner pixels of the item are left as they were.
void Draw3dButton(PixelBuffer& target, PixelRect item, const ButtonLook& look,
                  const PixelBuffer* picture, ScaleMode mode);

// The disabled look: every face pixel (x, y) with y + x - face left odd
// becomes light grey.
void DitherFace(PixelBuffer& target, PixelRect face);

// A graphic button: the icon at (0, 0) of the button, unscaled, clipped
// by the buffer; the icon's transparent pixels leave the target as it was.
void DrawGraphicButton(PixelBuffer& target, const PixelBuffer& icon);

}  // namespace zv
