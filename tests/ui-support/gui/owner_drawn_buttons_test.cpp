/*
 * Checks 3-D toolbar buttons and flat icon buttons by grabbing them into images and reading the
 * pixels back. The fixture keeps one host widget as parent of the buttons under test; some results
 * are compared with what Draw3dButton paints from the same picture, others with fixed coordinates
 * and colours. Message boxes go through a hook, so a missing picture can be counted and does not
 * halt the run. Further tests look at the pictures and the help cursor themselves, and a last one
 * saves sheets of the buttons for viewing.
 */
#include "ui-support/gui/owner_drawn_buttons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "resources/core/dialog_template.h"
#include "resources/gui/pictures.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/message_box.h"

namespace zv::gui {
namespace {

constexpr QRgb kBlackPx = 0xFF000000, kWhitePx = 0xFFFFFFFF,
               kShadowPx = 0xFF7F7F7F, kGreyPx = 0xFFC0C0C0;

// Grabbing renders the widget even when it was never shown. The fixed format lets two shots be
// compared with == and their pixels with the constants above.
QImage Shot(QWidget* w) {
  return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The message boxes a test raised, answered OK.
class RecordedBoxes {
 public:
  // The hook keeps a pointer to this object, so the recorder has to outlive each box raised while
  // the hook is set.
  RecordedBoxes() {
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return MessageAnswer::Ok;
    });
  }
  // An empty hook replaces the lambda before `boxes` goes away; otherwise a later box would write
  // into a dead vector.
  ~RecordedBoxes() { SetMessageBoxHook({}); }
  std::vector<MessageBoxRequest> boxes;
};

class OwnerDrawnButtonTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, and the gallery test makes the same call itself, so the
  // installation has to bear being repeated in one process.
  void SetUp() override { InstallOwnerDrawnButtons(); }
  // The button belongs to host_, which deletes it with the fixture unless the test deletes it
  // earlier. It lies at the host's top left corner, so a second control in the same test needs a
  // place of its own.
  Button3d* MakeButton(int w, int h, const char* bitmap) {
    auto* b = new Button3d(&host_);
    b->setGeometry(0, 0, w, h);
    b->SetBitmap(bitmap);
    return b;
  }
  // What the core's rules give for a button of that size and look.
  static QImage Expected(int w, int h, const char* bitmap, ButtonLook look) {
    // The same picture is painted straight into a pixel buffer with no widget involved, so a
    // difference from the grabbed shot comes from the widget's side: its size, its state or its
    // paint event.
    const PixelBuffer picture = ToPixelBuffer(LoadBitmapPicture(bitmap));
    PixelBuffer pixels(w, h);
    Draw3dButton(pixels, {0, 0, w, h}, look, &picture, ScaleMode::kCentre);
    return ToImage(pixels);
  }
  // Every pixel but the four corners, which the rules leave alone.
  static void ExpectSamePixels(const QImage& got, const QImage& want) {
    // The sizes must agree before the loops, because `got` is read at coordinates taken from
    // `want`. The assertion leaves this helper only, not the calling test.
    ASSERT_EQ(got.size(), want.size());
    // Mismatches are counted and reported as one number, so a wrong frame gives one failure and
    // not hundreds.
    int differing = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        const bool corner = (x == 0 || x == want.width() - 1) &&
                            (y == 0 || y == want.height() - 1);
        if (!corner && got.pixel(x, y) != want.pixel(x, y)) ++differing;
      }
    EXPECT_EQ(differing, 0);
  }
  QWidget host_;
};

TEST_F(OwnerDrawnButtonTest, BuilderMakesBothKindsFromTheirWindowTexts) {
  // Both entries have the same control kind; the class name in the text field decides which widget
  // is built. The sizes are dialog units, which come out doubled here: 13 x 10 becomes 26 x 20
  // pixels.
  const ControlTemplate controls[] = {
      {10057, ControlKind::OwnerDrawn, kClass3dButton, 3, 2, 13, 10},
      {119, ControlKind::OwnerDrawn, kClassGraphicButton, 20, 2, 16, 14},
  };
  const DialogTemplate t{.name = "BUTTONHOST",
                         .caption = "",
                         .x = 0,
                         .y = 0,
                         .w = 60,
                         .h = 20,
                         .style = kDlgChild,
                         .font = {},
                         .controls = controls};
  QWidget host;
  ASSERT_TRUE(BuildControls(t, &host).ok);
  auto* button = FindControlAs<Button3d>(&host, 10057);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->size(), QSize(26, 20));
  EXPECT_NE(FindControlAs<GraphicButton>(&host, 119), nullptr);
  // The setters find the control by its id and report whether it was of the fitting kind, so the
  // bitmap call for 119, a GraphicButton, has to give false.
  EXPECT_TRUE(SetButtonBitmap(&host, 10057, "TBOPEN"));
  EXPECT_EQ(button->bitmap(), "TBOPEN");
  EXPECT_FALSE(SetButtonBitmap(&host, 119, "TBOPEN"));  // not a 3-D button
  EXPECT_TRUE(SetButtonIcon(&host, 119, "ZV5"));
}

// The toolbar's 26 x 20 button and the larger 32 x 25 one, in every
// look, paint exactly the pixels of the rules.
TEST_F(OwnerDrawnButtonTest, PaintsThePixelsOfTheRules) {
  struct Case {
    int w, h;
    ButtonLook look;
  };
  const std::vector<Case> cases = {
      {26, 20, {}},
      {26, 20, {.pressed = true}},
      {26, 20, {.disabled = true}},
      {26, 20, {.two_colour = true}},
      {32, 25, {}},
      {32, 25, {.pressed = true}},
  };
  for (const Case& c : cases) {
    Button3d* b = MakeButton(c.w, c.h, "TBLOGSEL");
    // The widget is brought into the state that `look` describes, and the same `look` then goes to
    // Expected. A new field in ButtonLook needs a matching line here, or the two sides would be
    // painted in different states.
    b->setDown(c.look.pressed);
    b->setEnabled(!c.look.disabled);
    if (c.look.two_colour) b->SetTwoColour(true);
    SCOPED_TRACE(testing::Message()
                 << c.w << "x" << c.h << " pressed " << c.look.pressed
                 << " disabled " << c.look.disabled);
    ExpectSamePixels(Shot(b), Expected(c.w, c.h, "TBLOGSEL", c.look));
    // Deleting a child also takes it off host_, so the host does not delete it a second time.
    delete b;
  }
}

TEST_F(OwnerDrawnButtonTest, FrameAndFaceOfTheToolbarButton) {
  Button3d* b = MakeButton(26, 20, "TBOPEN");
  const QImage raised = Shot(b);
  // Column 1 is used because the corner pixel (0, 0) is not painted. Going inwards come one black
  // line, then two lines of white at the top left and of shadow at the bottom right, which leaves
  // a face of 26 - 6 = 20 by 20 - 6 = 14 pixels starting at (3, 3).
  EXPECT_EQ(raised.pixel(1, 0), kBlackPx);
  EXPECT_EQ(raised.pixel(1, 1), kWhitePx);
  EXPECT_EQ(raised.pixel(2, 2), kWhitePx);
  EXPECT_EQ(raised.pixel(24, 18), kShadowPx);
  EXPECT_EQ(raised.pixel(23, 17), kShadowPx);
  // The 20 x 16 picture is stretched to the 20 x 14 face: its first row
  // at the face's top, its row 8 one row higher than unscaled.
  const QImage picture = LoadBitmapPicture("TBOPEN");
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(raised.pixel(3 + x, 3), picture.pixel(x, 0));
    // 16 rows squeezed into 14 put row 8 at 8 * 14 / 16 = 7, counted from the face's top at y = 3.
    EXPECT_EQ(raised.pixel(3 + x, 3 + 7), picture.pixel(x, 8));
  }

  // Pressing shows the pressed frame and moves the face by one pixel.
  b->setDown(true);
  const QImage pressed = Shot(b);
  EXPECT_EQ(pressed.pixel(1, 1), kBlackPx);
  EXPECT_EQ(pressed.pixel(2, 2), kShadowPx);
  // The face now starts at (4, 4), so its former first pixel shows the grey ground.
  EXPECT_EQ(pressed.pixel(3, 3), kGreyPx);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(pressed.pixel(4 + x, 4 + y), raised.pixel(3 + x, 3 + y));
  b->setDown(false);
  // Whole images are compared here, so nothing of the pressed look may remain after the release.
  EXPECT_EQ(Shot(b), raised);
}

TEST_F(OwnerDrawnButtonTest,
       MouseClickPressesAndReleasesButFocusChangesNothing) {
  host_.resize(100, 100);
  host_.show();
  Button3d* b = MakeButton(26, 20, "TBLOGDSP");
  // A child made after its parent was shown stays hidden until it is shown itself.
  b->show();
  const QImage raised = Shot(b);
  int clicks = 0;
  QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });

  // The point lies inside the 26 x 20 button for both events; a release outside would not count as
  // a click.
  const QPointF at(10, 10);
  QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b, &press);
  EXPECT_TRUE(b->isDown());
  EXPECT_EQ(Shot(b).pixel(1, 1), kBlackPx);
  // The fifth argument gives the buttons still held after the event, hence none for the release.
  QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(b, &release);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Shot(b), raised);

  b->setFocus();
  EXPECT_EQ(Shot(b), raised);

  // Disabled: greyed and deaf to the mouse.
  b->setEnabled(false);
  // The two earlier events are sent again. A disabled widget does not act on mouse events, so the
  // count stays at 1.
  QApplication::sendEvent(b, &press);
  QApplication::sendEvent(b, &release);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Shot(b).pixel(4, 3), kGreyPx);  // (y + x - face left) odd
}

TEST_F(OwnerDrawnButtonTest, LargerButtonShowsBitmapUnscaledOnGrey) {
  Button3d* b = MakeButton(32, 25, "TBEXIT");
  const QImage shot = Shot(b);
  const QImage picture = LoadBitmapPicture("TBEXIT");
  // The 20 x 16 picture is centred: (32 - 20) / 2 = 6 from the left and (25 - 16) / 2 = 4, rounded
  // down, from the top. It covers columns 6 to 25 and rows 4 to 19, and the three single pixels
  // checked afterwards lie just outside it.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(shot.pixel(6 + x, 4 + y), picture.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(shot.pixel(5, 4), kGreyPx);
  EXPECT_EQ(shot.pixel(26, 20), kGreyPx);
  EXPECT_EQ(shot.pixel(6, 3), kGreyPx);
}

TEST_F(OwnerDrawnButtonTest, NoBitmapNameGivesAPlainGreyRaisedButton) {
  Button3d* b = MakeButton(26, 20, "");
  const QImage shot = Shot(b);
  EXPECT_EQ(shot.pixel(1, 1), kWhitePx);
  // These ranges are the 20 x 14 face inside the frame.
  for (int y = 3; y < 17; ++y)
    for (int x = 3; x < 23; ++x) ASSERT_EQ(shot.pixel(x, y), kGreyPx);
}

TEST_F(OwnerDrawnButtonTest, MissingPicturesAreReportedOnceAndLeftUndrawn) {
  RecordedBoxes record;
  host_.resize(100, 100);
  // The host gets a colour that does not occur in the button's frame or face, so finding it at a
  // button's place shows that nothing was painted there.
  host_.setAutoFillBackground(true);
  host_.setPalette(QPalette(QColor(0, 128, 128)));
  Button3d* b = MakeButton(26, 20, "TBNOSUCH");
  auto* g = new GraphicButton(&host_);
  g->setGeometry(40, 0, 32, 28);
  g->SetIcon("ZVNONE");
  host_.show();
  // The host is grabbed, not the buttons, so that its background is in the picture. This is also a
  // first painting; the repaints below would raise further boxes if a failure were reported at
  // each paint.
  const QImage button_shot = host_.grab(QRect(0, 0, 26, 20)).toImage();
  const QImage icon_shot = host_.grab(QRect(40, 0, 32, 28)).toImage();
  for (const QImage& shot : {button_shot, icon_shot})
    EXPECT_EQ(shot.pixel(5, 5), QColor(0, 128, 128).rgb());  // undrawn
  b->repaint();
  g->repaint();
  // Lets anything still queued run before the boxes are counted.
  QApplication::processEvents();

  // The number is checked apart from the texts, since the set would merge a repeated message. The
  // set in turn leaves the order of the two reports open.
  ASSERT_EQ(record.boxes.size(), 2u);
  std::set<std::string> texts;
  for (const MessageBoxRequest& r : record.boxes) {
    EXPECT_EQ(r.caption, "ZORVIK");
    EXPECT_EQ(r.icon, MessageIcon::Information);
    texts.insert(r.text + r.appended);
  }
  EXPECT_EQ(texts, (std::set<std::string>{"Cannot load bitmap  TBNOSUCH",
                                          "Cannot load icon  ZVNONE"}));
}

TEST_F(OwnerDrawnButtonTest, GraphicButtonDrawsIconFlatAtItsCorner) {
  auto* g = new GraphicButton(&host_);
  g->setGeometry(0, 0, 32, 28);
  g->SetIcon("ZV3");
  const QImage icon = LoadIconPicture("ZV3");
  const QImage shot = Shot(g);
  // The icon is 32 rows high and the button 28, so the last four rows are cut off, not squeezed
  // in.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(shot.pixel(x, y), icon.pixel(x, y)) << x << "," << y;
  g->setDown(true);
  EXPECT_EQ(Shot(g), shot);
}

// Every picture has its size and stays within its colours.
TEST(Pictures, NamesSizesAndColours) {
  const std::set<QRgb> vga = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                              0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                              0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                              0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  // Collects the distinct pixel values. std::includes below needs both ranges sorted, which
  // std::set provides.
  auto colours_of = [](const QImage& image) {
    std::set<QRgb> used;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) used.insert(image.pixel(x, y));
    return used;
  };
  for (const char* name : {"TBOPEN", "TBLOGSEL", "TBALLLOG", "TBLOGDSP",
                           "TBLOGSMY", "TBEXIT", "TBHELPER"}) {
    const QImage image = LoadBitmapPicture(name);
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(20, 16)) << name;
    const std::set<QRgb> used = colours_of(image);
    EXPECT_TRUE(std::includes(vga.begin(), vga.end(), used.begin(), used.end()))
        << name;
    EXPECT_GE(used.size(), 3u) << name;  // a picture, not a blank
    EXPECT_TRUE(LoadIconPicture(name).isNull()) << name;  // not an icon
  }
  for (const char* name : {"ZV1", "ZV2", "ZV3", "ZV4", "ZV5", "ZV6", "ZV7"}) {
    const QImage image = LoadIconPicture(name);
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(32, 32)) << name;
    const std::set<QRgb> used = colours_of(image);
    EXPECT_TRUE(std::includes(vga.begin(), vga.end(), used.begin(), used.end()))
        << name;
  }
  // The trouts stand on light grey; each differs from the others.
  std::set<std::vector<QRgb>> distinct;
  for (const char* name : {"ZV3", "ZV4", "ZV5", "ZV6", "ZV7"}) {
    const QImage image = LoadIconPicture(name);
    EXPECT_EQ(image.pixel(0, 0), 0xFFC0C0C0u) << name;
    std::vector<QRgb> all;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) all.push_back(image.pixel(x, y));
    distinct.insert(all);
  }
  EXPECT_EQ(distinct.size(), 5u);
  // Resource names are matched without regard to case, as before.
  EXPECT_FALSE(LoadBitmapPicture("tbopen").isNull());
  EXPECT_TRUE(LoadBitmapPicture("").isNull());
  // A name with path parts must not reach the picture that the bare name finds.
  EXPECT_TRUE(LoadBitmapPicture("../TBOPEN").isNull());
}

TEST(Pictures, HelpCursorIsAMonochromeArrowWithItsHotSpotAtTheTip) {
  const QCursor cursor = LoadHelpCursor();
  ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
  const QImage image =
      cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(image.pixel(0, 0), kBlackPx);  // the tip
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // For a transparent pixel only the alpha counts, whatever colour is stored with it.
      const QRgb p = image.pixel(x, y);
      ASSERT_TRUE(qAlpha(p) == 0 || p == kBlackPx || p == kWhitePx)
          << x << "," << y;
    }
}

// Gallery: every toolbar picture in every look of the toolbar's 26 x 20
// buttons and on a 32 x 25 button, and the icons.
TEST_F(Gallery, ToolbarButtonsAndIcons) {
  // This test uses another fixture, so the SetUp above does not run for it.
  InstallOwnerDrawnButtons();
  const char* bitmaps[] = {"TBOPEN",   "TBLOGSEL", "TBALLLOG", "TBLOGDSP",
                           "TBLOGSMY", "TBEXIT",   "TBHELPER"};
  // Rows: raised, pressed, disabled, two-colour, and the 32 x 25 look.
  QWidget sheet;
  sheet.setAutoFillBackground(true);
  sheet.setPalette(QPalette(QColor(192, 192, 192)));
  // Columns are 40 and rows 30 pixels apart with a margin of 5. The last large button starts at
  // (245, 125) and ends within the 290 x 160 sheet.
  sheet.resize(7 * 40 + 10, 5 * 30 + 10);
  for (int i = 0; i < 7; ++i) {
    for (int row = 0; row < 5; ++row) {
      auto* b = new Button3d(&sheet);
      b->SetBitmap(bitmaps[i]);
      const bool large = row == 4;
      b->setGeometry(5 + i * 40, 5 + row * 30, large ? 32 : 26,
                     large ? 25 : 20);
      b->setDown(row == 1);
      b->setEnabled(row != 2);
      if (row == 3) b->SetTwoColour(true);
    }
  }
  SaveGalleryShot(&sheet, "buttons-toolbar-states");

  QWidget icons;
  icons.setAutoFillBackground(true);
  icons.setPalette(QPalette(QColor(192, 192, 192)));
  icons.resize(7 * 40 + 10, 42);
  int x = 5;
  for (const char* name : {"ZV1", "ZV2", "ZV3", "ZV4", "ZV5", "ZV6", "ZV7"}) {
    auto* g = new GraphicButton(&icons);
    g->SetIcon(name);
    g->setGeometry(x, 5, 32, 32);
    x += 40;
  }
  SaveGalleryShot(&icons, "buttons-icons");
}

}  // namespace
}  // namespace zv::gui
