// The display windows on today's screens: their place when restored, the
// lead-byte cut as drawn, the wheel, copying lines and the find bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "settings/core/settings.h"
#include "support/core/temp_dir.h"
#include "support/gui/display_windows.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/window_manager.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/gui/display_view.h"
#include "viewing/gui/display_window.h"
#include "viewing/gui/find_bar.h"
#include "viewing/gui/log_dump_window.h"

namespace zv::gui {
namespace {

using test::TempDir;

const std::string kKanji = "\x8a\xbf";        // 漢
const std::string kLog = "\x83\x8d\x83\x4f";  // ログ
const std::string kCross = "\x8d\x83";        // 8D 83: across ログ

// The event is delivered at once to the given widget, whether or not it has the focus, so a check
// may follow directly. No key release is sent.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
}

// delta is in Qt's wheel units, 120 for one notch, and a negative value scrolls down. The pixel
// delta stays empty, so the angle is what counts.
void Wheel(QWidget* w, int delta) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &wheel);
}

// y picks the row; x is fixed because selection goes by whole lines. On a release the set of
// buttons still held is empty, as Qt reports it.
void Mouse(QWidget* w, QEvent::Type type, int y,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QPointF at(5, y);
  QMouseEvent event(
      type, at, w->mapToGlobal(at), Qt::LeftButton,
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
  QApplication::sendEvent(w, &event);
}

// A capture log of n numbered lines; `extra` replaces line i.
std::string Log(int n, const std::map<int, std::string>& extra = {}) {
  std::string log;
  for (int i = 0; i < n; ++i) {
    const auto it = extra.find(i);
    log +=
        (it != extra.end() ? it->second : "line " + std::to_string(i)) + "\r\n";
  }
  return log;
}

// Gives a test its own directory for the log and the display file. Scroll state, line index and
// hooks are shared outside the fixture, so TearDown removes the hook and the windows.
class DisplayWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings& s = settings;
    s.start_directory = dir.path();
    s.work_directory = dir.path();
    s.capture_log = dir.File("KZ.LOG");
    // Nothing here asks the user anything.
    SetMessageBoxHook([](const MessageBoxRequest& r) {
      // The failure is recorded and Ok is returned, so the test runs on instead of waiting at a
      // modal box.
      ADD_FAILURE() << "message box: " << r.text;
      return MessageAnswer::Ok;
    });
  }
  void TearDown() override {
    SetMessageBoxHook({});
    // The members are destroyed after TearDown, so the windows go while the directory and the
    // settings still exist.
    test::DeleteDisplayWindows();
  }
  // Replaces the log, then opens a window on it. The result is null when no window was opened, so
  // callers assert it before use. Calling it twice leaves the first window open.
  DisplayWindow* Dump(const std::string& log) {
    dir.Write("KZ.LOG", log);
    return qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, settings));
  }
  // Read after a window is open, since it takes the height from the shared scroll state and
  // divides or multiplies pixel positions by it.
  static int H() { return static_cast<int>(SharedDisplayScroll().line_height); }

  TempDir dir;
  Settings settings;
};

TEST_F(DisplayWindows, RestoreGivesTheOwnersClientCornerAndTheSmallSize) {
  dir.Write("KZ.LOG", Log(100));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The restored size is 300 by 230 at a dialog unit of 2 pixels. A unit of 3 gives a scale of 1.5
  // and so 450 by 345.
  const double scale = DialogUnitPixels() / 2.0;
  const QSize normal(static_cast<int>(std::lround(300 * scale)),
                     static_cast<int>(std::lround(230 * scale)));
  struct Case {
    const char* name;
    QPoint owner_at;
    QPoint expected;  // the frame's corner when restored
  };
  // QRect::bottomRight is the last pixel inside the rectangle, hence the extra (1, 1). On a screen
  // 1000 pixels wide starting at 0, a window of 300 must start at 999 - 300 + 1 = 700.
  const Case cases[] = {
      {"Inside", QPoint(60, 40), QPoint(70, 50)},
      // An owner partly above and left of the screen: the window comes
      // down to the screen, its caption reachable.
      {"OwnerAboveTheScreen", QPoint(-200, -150), screen.topLeft()},
      {"OwnerAtTheBottomRight", screen.bottomRight(),
       screen.bottomRight() - QPoint(normal.width(), normal.height()) +
           QPoint(1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget owner;
    owner.setGeometry(QRect(c.owner_at, QSize(400, 300)));
    owner.show();
    auto* window = qobject_cast<DisplayWindow*>(OpenLogDump(&owner, settings));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->parentWidget(), &owner);
    window->showNormal();
    // The restore reaches the window through events, so they are run before its state, size and
    // frame are read.
    QApplication::processEvents();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), normal);
    // For the owner at (60, 40) the corner is worked out from where the owner's client area really
    // lies, 10 pixels in from its origin. This holds even if the platform's frame moved that
    // origin.
    const QPoint corner = c.owner_at == QPoint(60, 40)
                              ? owner.mapToGlobal(QPoint(10, 10))
                              : c.expected;
    EXPECT_EQ(window->frameGeometry().topLeft(), corner);
    EXPECT_TRUE(screen.contains(window->frameGeometry().topLeft()));
    // Deleting a child takes it off its owner's list, so the owner does not delete it a second
    // time at the end of the round.
    delete window;
  }
}

TEST_F(DisplayWindows, AMainWindowsClientAreaStartsBelowItsMenuBar) {
  dir.Write("KZ.LOG", Log(100));
  QMainWindow owner;
  owner.menuBar()->addAction(QStringLiteral("ﾌｧｲﾙ"));
  owner.setCentralWidget(new QWidget);
  owner.setGeometry(QRect(QPoint(80, 60), QSize(500, 300)));
  owner.show();
  QApplication::processEvents();
  // The lower edge of the menu bar in screen coordinates, the line the restored window has to stay
  // below.
  const int menu_bottom =
      owner.menuBar()->mapToGlobal(QPoint(0, owner.menuBar()->height())).y();
  auto* window = qobject_cast<DisplayWindow*>(OpenLogDump(&owner, settings));
  ASSERT_NE(window, nullptr);
  window->showNormal();
  QApplication::processEvents();
  const QPoint corner = window->frameGeometry().topLeft();
  // The corner counts from the central widget. Ten pixels in from the main window's own origin
  // would fall on the menu bar.
  EXPECT_EQ(corner, owner.centralWidget()->mapToGlobal(QPoint(10, 10)));
  EXPECT_GE(corner.y(), menu_bottom + 10) << "over the owner's menu bar";
  delete window;
}

TEST_F(DisplayWindows, WithoutAManagerThatMaximizesTheWindowTakesTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The flag is passed in rather than detected, so both ways of filling the screen run on one
  // platform.
  for (const bool manager : {true, false}) {
    SCOPED_TRACE(manager);
    QWidget window;
    window.setGeometry(QRect(QPoint(40, 30), QSize(300, 230)));
    ShowMaximizedWindow(&window, manager);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    // Without a manager the window has no frame: its own area is as
    // large as the screen's free area.
    if (manager)
      EXPECT_EQ(window.frameGeometry(), screen);
    else
      EXPECT_EQ(window.size(), screen.size());
    EXPECT_EQ(window.isMaximized(), manager);
  }
}

// The view's row `row` as drawn, and the same row drawn from `text`.
QImage Row(DisplayWindow* w, int row) {
  // The row is cut from a fresh rendering of the view and converted to RGB32, the format Drawn
  // uses, so that the two images can be compared pixel by pixel.
  const int h = static_cast<int>(SharedDisplayScroll().line_height);
  return w->view()
      ->grab(QRect(0, row * h, w->view()->width(), h))
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
// Repeats the view's own drawing: the same font, black on white, starting at x = 0. A change to
// how the view paints plain text has to be made here too.
QImage Drawn(DisplayWindow* w, const QString& text) {
  const int h = static_cast<int>(SharedDisplayScroll().line_height);
  QImage image(w->view()->width(), h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(FixedPitchFont());
  painter.setPen(Qt::black);
  // drawText takes the baseline as its y, so the ascent puts the top of the text at the top of the
  // row.
  painter.drawText(0, QFontMetrics(FixedPitchFont()).ascent(), text);
  return image;
}

TEST_F(DisplayWindows, ALongLineIsNeverCutInsideACharacter) {
  // 126 bytes, then 漢: the piece as read would end on its lead byte.
  const std::string x126(126, 'x');
  DisplayWindow* w = Dump(Log(3, {{1, x126 + kKanji + "yy"}}));
  ASSERT_NE(w, nullptr);
  // Three log lines make four display rows, because the middle one is split in two.
  EXPECT_EQ(SharedDisplayScroll().length, 4);
  EXPECT_TRUE(Row(w, 1) == Drawn(w, QString(126, 'x')));
  EXPECT_TRUE(Row(w, 2) == Drawn(w, QStringLiteral("漢yy")))
      << "the next line starts with the whole character";
  // The file keeps the log's bytes.
  EXPECT_EQ(dir.Read("DISPLAY.TMP"), Log(3, {{1, x126 + kKanji + "yy"}}));
}

TEST_F(DisplayWindows, WheelRunsTheRulesThreeTimesAStep) {
  DisplayWindow* w = Dump(Log(500));
  ASSERT_NE(w, nullptr);
  // A reference to the shared state, so it follows the wheel without being fetched again.
  DisplayScroll& s = SharedDisplayScroll();
  QScrollBar* bar = w->scrollBar();
  Wheel(w->view(), -120);
  EXPECT_EQ(s.top, 3);
  Wheel(w->view(), -240);
  EXPECT_EQ(s.top, 9);
  Wheel(w->view(), 120);
  EXPECT_EQ(s.top, 6);
  // Over the bar: the same, and the thumb stays at top.
  Wheel(bar, -120);
  EXPECT_EQ(s.top, 9);
  EXPECT_EQ(bar->value(), 9);
  EXPECT_EQ(bar->sliderPosition(), 9);
  // A fine wheel adds up to whole steps.
  Wheel(w->view(), -60);
  EXPECT_EQ(s.top, 9);
  Wheel(w->view(), -60);
  EXPECT_EQ(s.top, 12);
  // At 0 the Up rule does nothing.
  Wheel(bar, 120 * 10);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(bar->value(), 0);
  // The Down rule stops at the largest multiple of P.
  const std::int64_t p = s.page_lines;
  // Places top one line above the lower limit. With P = 40 that is 479: the first of the three
  // Down steps reaches 480 and the other two change nothing.
  s.top = (500 / p) * p - 1;
  Wheel(w->view(), -120);
  EXPECT_EQ(s.top, (500 / p) * p);
}

TEST_F(DisplayWindows, SelectedLinesAreCopiedAsText) {
  const std::string long_line = std::string(150, 'a') + kKanji;
  DisplayWindow* w = Dump(Log(300, {{3, kLog + " " + kKanji}, {5, long_line}}));
  ASSERT_NE(w, nullptr);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // Nothing selected: nothing copied.
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(clipboard->text().isEmpty());
  // Drag from line 2 to line 3.
  Mouse(w->view(), QEvent::MouseButtonPress, 2 * H() + 2);
  Mouse(w->view(), QEvent::MouseMove, 3 * H() + 2);
  Mouse(w->view(), QEvent::MouseButtonRelease, 3 * H() + 2);
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "line 2\nログ 漢\n");
  // Shift+Down takes in line 4 and both pieces of the long line 5.
  for (int i = 0; i < 3; ++i) Key(w, Qt::Key_Down, Qt::ShiftModifier);
  // Rows 5 and 6 belong to one log line, so the copied text joins them with no newline between.
  w->findChild<QAction*>("ctl4002")->trigger();  // the menu's "コピー"
  EXPECT_EQ(clipboard->text(),
            "line 2\nログ 漢\nline 4\n" + QString(150, 'a') + "漢\n");
  // Takes row 6 off again. Row 5 is not the end of its log line, so the text now ends after 127
  // letters without a newline.
  Key(w, Qt::Key_Up, Qt::ShiftModifier);
  Key(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "line 2\nログ 漢\nline 4\n" + QString(127, 'a'))
      << "the first piece of the long line alone";
  // Shift+click extends from the anchor.
  Mouse(w->view(), QEvent::MouseButtonPress, 0, Qt::ShiftModifier);
  EXPECT_EQ(w->SelectedText(), "line 0\nline 1\nline 2\n");
  // Ctrl+A: everything.
  Key(w, Qt::Key_A, Qt::ControlModifier);
  Key(w, Qt::Key_C, Qt::ControlModifier);
  // There are 301 display rows but 300 log lines, and newlines follow the log lines.
  EXPECT_EQ(clipboard->text().count('\n'), 300);
  EXPECT_TRUE(clipboard->text().endsWith("line 299\n"));
  // The selected lines are marked across the whole width.
  const QImage row = w->view()->grab().toImage();
  // The pixel lies near the right edge, far past the short text of row 0, so its colour shows that
  // the mark does not end with the text.
  EXPECT_EQ(row.pixelColor(row.width() - 2, 1),
            w->view()->palette().color(QPalette::Highlight));
  // A new build forgets the selection.
  ASSERT_NE(Dump(Log(10)), nullptr);
  EXPECT_TRUE(w->SelectedText().isEmpty());
}

// The context menu's items as shown: text and whether enabled.
std::vector<std::pair<QString, bool>> ContextMenu(DisplayWindow* w) {
  std::vector<std::pair<QString, bool>> items;
  // Queued before the event is sent, because sendEvent does not return while the menu is up. The
  // timer fires inside the menu's own event loop, while items is still in scope.
  QTimer::singleShot(0, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) items.emplace_back(a->text(), a->isEnabled());
    // Ends the menu's loop, which lets sendEvent return to the caller.
    menu->close();
  });
  const QPoint at(10, 10);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                          w->view()->mapToGlobal(at));
  QApplication::sendEvent(w->view(), &event);
  return items;
}

TEST_F(DisplayWindows, ContextMenuOffersCopyForASelection) {
  DisplayWindow* w = Dump(Log(20));
  ASSERT_NE(w, nullptr);
  using Items = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(
      ContextMenu(w),
      (Items{{"コピー", false}, {"すべて選択", true}, {"検索...", true}}));
  // A press without a drag already selects the row under it, which is enough to enable the copy
  // item.
  Mouse(w->view(), QEvent::MouseButtonPress, 2);
  EXPECT_EQ(ContextMenu(w),
            (Items{{"コピー", true}, {"すべて選択", true}, {"検索...", true}}));
}

TEST_F(DisplayWindows, ShiftDownPastThePageScrollsByTheDownRule) {
  DisplayWindow* w = Dump(Log(500));
  ASSERT_NE(w, nullptr);
  // Counts whole rows, so row number full is the first that does not fit completely. The first
  // Shift+Down selects row 0 and the following ones move the cursor to full, which forces a scroll
  // of one line.
  const int full = w->view()->height() / H();
  Key(w, Qt::Key_Down, Qt::ShiftModifier);  // selects the top line
  for (int i = 0; i < full; ++i) Key(w, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(w->displayView()->selection().cursor, full);
  EXPECT_EQ(SharedDisplayScroll().top, 1);
}

// Looks for the pure yellow of a marked match in pixel rows y0 up to but not including y1.
bool HasYellow(const QImage& image, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(255, 255, 0)) return true;
  return false;
}

TEST_F(DisplayWindows, FindBarFindsAcrossPagesOnCharacterBoundaries) {
  // The two needles are 20 lines apart and the first is far down, so the search has to leave the
  // first page.
  DisplayWindow* w = Dump(Log(
      400,
      {{10, "a " + kLog + " b"}, {150, "needle " + kLog}, {170, "x needle"}}));
  ASSERT_NE(w, nullptr);
  FindBar* bar = w->findBar();
  EXPECT_TRUE(bar->isHidden());
  Key(w, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(w->focusWidget(), bar->field());
  EXPECT_EQ(FindControlAs<QLabel>(bar, 10090)->text(), "検索:");
  EXPECT_EQ(FindControlAs<QPushButton>(bar, 10092)->text(), "次");
  EXPECT_EQ(FindControlAs<QPushButton>(bar, 10093)->text(), "前");
  DisplayScroll& s = SharedDisplayScroll();

  bar->field()->setText("needle");
  Key(bar->field(), Qt::Key_Return);
  EXPECT_EQ(s.top, 149) << "the match is the line below the top line";
  EXPECT_EQ(w->scrollBar()->value(), 149);
  EXPECT_EQ(bar->message(), "");
  const QImage page = w->view()->grab().toImage();
  // Top is one line above the match, so the mark belongs in the second row and the first must be
  // free of it.
  EXPECT_TRUE(HasYellow(page, H(), 2 * H())) << "the match is marked";
  EXPECT_FALSE(HasYellow(page, 0, H()));
  Key(w, Qt::Key_F3);
  EXPECT_EQ(s.top, 169);
  Key(bar->field(), Qt::Key_F3);
  EXPECT_EQ(s.top, 169);
  EXPECT_EQ(bar->message(), "見つかりません");
  Key(w, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(s.top, 149);
  EXPECT_EQ(bar->message(), "");
  FindControlAs<QPushButton>(bar, 10093)->click();  // "前"
  EXPECT_EQ(bar->message(), "見つかりません");
  EXPECT_EQ(s.top, 149);

  // Japanese: found where it stands, never across two characters.
  bar->field()->setText(QStringLiteral("ログ"));
  s.top = 0;
  FindControlAs<QPushButton>(bar, 10092)->click();  // "次"
  EXPECT_EQ(s.top, 9);
  // FindWord starts from the top line again.
  s.top = 0;
  w->FindWord(QStringLiteral("needle"));
  EXPECT_EQ(s.top, 149);
  w->FindWord(QStringLiteral("needle"));
  EXPECT_EQ(s.top, 149);
  w->FindWord(QString::fromUtf8("\xe8\xaa\x9e"));  // 語: not in the log
  EXPECT_EQ(bar->message(), "見つかりません");

  // A click on the text takes the keys back from the field.
  Mouse(w->view(), QEvent::MouseButtonPress, 2);
  EXPECT_EQ(w->focusWidget(), w->view());
  bar->field()->setFocus();

  // Escape in the bar closes the bar alone.
  QPointer<DisplayWindow> alive(w);
  Key(bar->field(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(bar->isHidden());
  ASSERT_FALSE(alive.isNull());
  EXPECT_TRUE(w->isVisible());
}

TEST_F(DisplayWindows, FindBarAnswerShowsInARestoredWindow) {
  DisplayWindow* w = Dump(Log(50));
  ASSERT_NE(w, nullptr);
  w->showNormal();
  QApplication::processEvents();
  w->FindWord(QStringLiteral("absent"));
  QApplication::processEvents();
  FindBar* bar = w->findBar();
  const auto* answer = FindControlAs<QLabel>(bar, 10094);
  ASSERT_EQ(answer->text(), "見つかりません");
  // The answer has to end inside the narrower bar: its left edge plus the width of its text may
  // not pass the bar's width.
  EXPECT_LE(
      answer->x() + answer->fontMetrics().horizontalAdvance(answer->text()),
      bar->width());
  EXPECT_GT(bar->field()->width(), 40) << "the field keeps some room";
  // Maximized again, the bar is laid out as its template.
  w->showMaximized();
  QApplication::processEvents();
  // The field is 70 dialog units wide in the template, and the narrower layout of the restored
  // window must not remain.
  EXPECT_EQ(bar->field()->width(), DuToPx(70, bar));
}

TEST_F(DisplayWindows, ByteRunsAcrossCharactersAreNotFound) {
  // 8D 83 is in the bytes of ログ, but no character.
  std::string cross_word;
  DisplayWindow* w = Dump(Log(5, {{2, kLog}}));
  ASSERT_NE(w, nullptr);
  // ログ is 83 8D 83 4F, so 8D 83 matches at byte 1, in the middle of the first character. A search
  // that steps by whole characters has to turn it down.
  const auto found = FindInDisplay(w->display_path(), SharedDisplayIndex(),
                                   kCross, 0, FindDirection::Forward);
  EXPECT_EQ(found.status, FindStatus::NotFound);
}

TEST_F(DisplayWindows, MessageDisplayOpensWithTheWordFound) {
  std::string display;
  for (int i = 0; i < 200; ++i)
    display +=
        (i == 120 ? "#12 " + kKanji : "body " + std::to_string(i)) + "\r\n";
  dir.Write("KZ.LOG", display);
  // The display is built first, because the call below is given the finished display file and not
  // the log.
  ASSERT_TRUE(BuildLogDisplay(dir.File("KZ.LOG"), dir.File("DISPLAY.TMP")));
  DisplayWindow* w = OpenMessageDisplayFinding(
      nullptr, DisplayFilePath(settings), QStringLiteral("漢"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->objectName(), "ROV_MsgDump");
  EXPECT_TRUE(w->findBar()->isVisible());
  EXPECT_EQ(w->findBar()->field()->text(), "漢");
  ASSERT_TRUE(w->displayView()->match().has_value());
  EXPECT_EQ(w->displayView()->match()->line, 120);
  EXPECT_EQ(SharedDisplayScroll().top, 119);
}

TEST_F(DisplayWindows, CopyAndFindHaveTheirHelpTopics) {
  DisplayWindow* w = Dump(Log(3));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(HelpContextOf(w->view()), kHelpDisplayCopy);
  EXPECT_EQ(HelpContextOf(w->findBar()->field()), kHelpDisplayFind);
  EXPECT_EQ(HelpContextOf(w->scrollBar()), kHelpLogDump);
  // In help mode the menu's "コピー" and the bar's "次" open their topics.
  std::vector<int> help;
  // The hook holds a reference to the local list, so it must be cleared before the test ends.
  SetHelpHook([&help](HelpCommand, int context) { help.push_back(context); });
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  Key(w, Qt::Key_A, Qt::ControlModifier);
  SetHelpMode(true);
  w->findChild<QAction*>("ctl4002")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(clipboard->text().isEmpty()) << "the command did not run";
  w->findBar()->show();
  // Switched on again for the second command, so this check does not depend on whether the first
  // one ended help mode.
  SetHelpMode(true);
  FindControlAs<QPushButton>(w->findBar(), 10092)->click();
  QApplication::processEvents();
  SetHelpHook({});
  EXPECT_EQ(help, (std::vector<int>{kHelpDisplayCopy, kHelpDisplayFind}));
  EXPECT_EQ(w->findChild<QAction*>("ctl4002")->text(), "コピー");
  EXPECT_EQ(w->findChild<QAction*>("ctl4004")->text(), "検索...");
}

TEST_F(Gallery, DisplayWindowComforts) {
  TempDir dir;
  Settings s;
  s.work_directory = dir.path();
  s.capture_log = dir.File("KZ.LOG");
  std::string log;
  for (int i = 0; i < 80; ++i)
    log += "#" + std::to_string(2000 + i) +
           " \x94\xad\x90\x4d\x8e\xd2\x81\x46" +
           (i % 7 == 3 ? kLog + " needle " : std::string("HGB01234 ")) +
           "line " + std::to_string(i) + "\r\n";
  dir.Write("KZ.LOG", log);
  auto* found = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, s));
  ASSERT_NE(found, nullptr);
  found->FindWord(QStringLiteral("needle"));
  SaveGalleryShot(found, "ROV_LogDump_find");
  found->FindWord(QStringLiteral("見つからない"));
  SaveGalleryShot(found->findBar(), "FINDBAR_find_not_found");
  delete found;

  auto* selected = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, s));
  ASSERT_NE(selected, nullptr);
  // Selects through the view directly, with no mouse events, since the picture is all that is
  // wanted.
  selected->displayView()->Select(2, 6);
  SaveGalleryShot(selected, "ROV_LogDump_selection");
  delete selected;

  QWidget owner;
  owner.setGeometry(40, 40, 700, 500);
  owner.show();
  auto* restored = qobject_cast<DisplayWindow*>(OpenLogDump(&owner, s));
  ASSERT_NE(restored, nullptr);
  restored->showNormal();
  SaveGalleryShot(restored, "ROV_LogDump_restored");
  delete restored;
}

}  // namespace
}  // namespace zv::gui
