/*
 * Implements two button classes that paint themselves: each paint loads the picture by name, lets
 * the drawing rules fill a pixel buffer of the button's size, copies that to the widget and adds
 * the focus frame. A name that cannot be loaded leaves the button unpainted and queues a report.
 * InstallOwnerDrawnButtons makes the classes known to the control factories, and SetButtonBitmap
 * and SetButtonIcon then set pictures on finished controls by id.
 */
#include "ui-support/gui/owner_drawn_buttons.h"

#include <cstring>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include "resources/core/dialog_template.h"
#include "resources/gui/pictures.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/string_message.h"

namespace zv::gui {

// Buffer rows follow each other without gaps: at width 32, row 2 starts at pixel 64. The copy
// relies on Argb having the 32-bit layout of Format_ARGB32. A null image gives a 0 x 0 buffer.
PixelBuffer ToPixelBuffer(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  PixelBuffer buffer(argb.width(), argb.height());
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(buffer.data() + static_cast<std::size_t>(y) * argb.width(),
                argb.constScanLine(y), sizeof(Argb) * argb.width());
  return buffer;
}

QImage ToImage(const PixelBuffer& buffer) {
  QImage image(buffer.width(), buffer.height(), QImage::Format_ARGB32);
  for (int y = 0; y < buffer.height(); ++y)
    std::memcpy(image.scanLine(y),
                buffer.data() + static_cast<std::size_t>(y) * buffer.width(),
                sizeof(Argb) * buffer.width());
  return image;
}

namespace {

// The pixels are the rules' own: no smoothing, one pixel per logical
// pixel (scaled as a whole on a dense screen).
void PaintPixels(QWidget* widget, const PixelBuffer& pixels) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPoint(0, 0), ToImage(pixels));
}

// The keyboard focus is drawn as the dotted focus frame of the style,
// over the rules' pixels, so that Tab shows where it stands.
void PaintFocus(QWidget* widget, const QRect& frame) {
  if (!widget->hasFocus()) return;
  // PaintPixels has ended its own painter by now; a widget can have only one active painter at a
  // time.
  QPainter painter(widget);
  QStyleOptionFocusRect option;
  option.initFrom(widget);
  option.rect = frame;
  option.backgroundColor = widget->palette().color(QPalette::Button);
  widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter,
                                 widget);
}

// Raises the report once per button and missing name, after the paint.
void ReportOnce(QWidget* button, std::string& reported, const std::string& name,
                void (*report)(std::string_view)) {
  // Only the last reported name is kept, so repaints stay quiet but a different missing name is
  // reported again.
  if (reported == name) return;
  reported = name;
  QPointer<QWidget> alive(button);
  // The name is captured by value, since the button may be given another picture before the timer
  // fires. Nothing is reported if the button is gone.
  QTimer::singleShot(0, button, [alive, name, report] {
    if (alive) report(name);
  });
}

}  // namespace

Button3d::Button3d(QWidget* parent) : QAbstractButton(parent) {}

void Button3d::SetBitmap(std::string_view name, ScaleMode mode) {
  bitmap_ = std::string(name);
  mode_ = mode;
  update();
}

void Button3d::SetTwoColour(bool on) {
  // From here on the choice is fixed; while the field is negative, paintEvent decides from the
  // colour depth.
  two_colour_ = on ? 1 : 0;
  update();
}

// An empty name is valid and draws the plain button without a picture; only a name that fails to
// load stops the painting.
void Button3d::paintEvent(QPaintEvent*) {
  QImage picture;
  if (!bitmap_.empty()) {
    picture = LoadBitmapPicture(bitmap_);
    if (picture.isNull()) {
      ReportOnce(this, reported_, bitmap_, &ReportCannotLoadBitmap);
      return;
    }
  }
  const PixelBuffer face_picture = ToPixelBuffer(picture);
  ButtonLook look;
  look.pressed = isDown();
  look.disabled = !isEnabled();
  look.two_colour = two_colour_ < 0 ? depth() == 1 : two_colour_ == 1;
  PixelBuffer pixels(width(), height());
  Draw3dButton(pixels, {0, 0, width(), height()}, look,
               picture.isNull() ? nullptr : &face_picture, mode_);
  PaintPixels(this, pixels);
  // The focus frame lies 3 pixels inside each edge: a 40 x 30 button gets a 34 x 24 frame at (3,
  // 3).
  PaintFocus(this, rect().adjusted(3, 3, -3, -3));
}

GraphicButton::GraphicButton(QWidget* parent) : QAbstractButton(parent) {}

void GraphicButton::SetIcon(std::string_view name) {
  icon_ = std::string(name);
  update();
}

void GraphicButton::paintEvent(QPaintEvent*) {
  // Without an icon nothing is drawn, not even the focus frame.
  if (icon_.empty()) return;
  const QImage icon = LoadIconPicture(icon_);
  if (icon.isNull()) {
    ReportOnce(this, reported_, icon_, &ReportCannotLoadIcon);
    return;
  }
  PixelBuffer pixels(width(), height());
  DrawGraphicButton(pixels, ToPixelBuffer(icon));
  PaintPixels(this, pixels);
  PaintFocus(this, rect());
}

void InstallOwnerDrawnButtons() {
  // The factories are registered every time (cheap, and whoever replaced
  // one meanwhile gets ours back); the cursor is loaded once.
  RegisterControlFactory(kClass3dButton,
                         [](QWidget* parent, const ControlTemplate&) {
                           // The parent owns the new button and deletes it.
                           return new Button3d(parent);
                         });
  RegisterControlFactory(kClassGraphicButton,
                         [](QWidget* parent, const ControlTemplate&) {
                           return new GraphicButton(parent);
                         });
  static bool cursor_set = false;
  if (!cursor_set) {
    cursor_set = true;
    SetHelpCursor(LoadHelpCursor());
  }
}

// True means only that a Button3d with this id was found. A wrong bitmap name shows up later, when
// the button is painted.
bool SetButtonBitmap(QWidget* host, int id, std::string_view bitmap,
                     ScaleMode mode) {
  auto* button = FindControlAs<Button3d>(host, id);
  if (button == nullptr) return false;
  button->SetBitmap(bitmap, mode);
  return true;
}

// Works like SetButtonBitmap, but for a GraphicButton: a control of the other class gives false
// and stays unchanged.
bool SetButtonIcon(QWidget* host, int id, std::string_view icon) {
  auto* button = FindControlAs<GraphicButton>(host, id);
  if (button == nullptr) return false;
  button->SetIcon(icon);
  return true;
}

}  // namespace zv::gui
