// The owner-drawn buttons of the dialog templates: the 3-D button
// ("VAZ3DBUTTON", a picture face inside a raised or pressed frame, grey
// checkerboard when disabled) and the graphic button ("WMPGRAPHIC", an
// icon drawn flat at its corner, never a pressed look). Both paint
// exactly the pixels of the core's button rules; a button that has the
// keyboard focus also shows the style's dotted focus frame over them.
//
// A picture that cannot be loaded is reported (4004 for a bitmap, 4003
// for an icon) and the button is left undrawn; the report comes once per
// button and name, after the paint, since a box raised from inside a
// paint would be covered, repainted and raised again without end.
#pragma once

#include <string>
#include <string_view>

#include <QAbstractButton>

#include "ui-support/core/button_pixels.h"

class QImage;

namespace zv::gui {

class Button3d : public QAbstractButton {
  Q_OBJECT
 public:
  explicit Button3d(QWidget* parent = nullptr);

  // Empty name: a plain grey face (the default drawing).
  void SetBitmap(std::string_view name, ScaleMode mode = ScaleMode::kCentre);
  const std::string& bitmap() const { return bitmap_; }
  ScaleMode scale_mode() const { return mode_; }

  // A 2-colour device draws every grey pen white; by default the device
  // painted on decides (a depth of 1).
  void SetTwoColour(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string bitmap_;
  ScaleMode mode_ = ScaleMode::kCentre;
  int two_colour_ = -1;  // -1: ask the device
  std::string reported_;
};

class GraphicButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit GraphicButton(QWidget* parent = nullptr);

  // Empty name: nothing is drawn.
  void SetIcon(std::string_view name);
  const std::string& icon_name() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string icon_;
  std::string reported_;
};

// Registers both kinds with the dialog builder and sets the help-mode
// cursor from its picture; safe to call more than once.
void InstallOwnerDrawnButtons();

// Sets the picture of an owner-drawn button found by id in `host`;
// false when there is no such button of that kind.
bool SetButtonBitmap(QWidget* host, int id, std::string_view bitmap,
                     ScaleMode mode = ScaleMode::kCentre);
bool SetButtonIcon(QWidget* host, int id, std::string_view icon);

// Conversions between the core's pixel buffer and Qt images (ARGB32).
PixelBuffer ToPixelBuffer(const QImage& image);
QImage ToImage(const PixelBuffer& buffer);

}  // namespace zv::gui
