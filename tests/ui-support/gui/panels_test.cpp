/*
 * Tests how coded panels dock into a main window's client area: a toolbar at the top, a status
 * line at the bottom and an information panel in the room between. Most tests build a Frame, which
 * opens the three panels through OpenPanel, and then check geometry, focus, the panel table or
 * command routing. Geometry is worked out in pixels at twice the template's dialog units. Layout
 * and focus follow from events, so many checks come after processEvents. Hooks stand in for the
 * message box and the command dispatcher and are cleared again before the test ends.
 */
#include "ui-support/gui/panels.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include "ui-support/gui/message_box.h"

namespace zv::gui {
namespace {

constexpr std::array kBarControls{
    ControlTemplate{10057, ControlKind::PushButton, "", 3, 2, 13, 10},
};
constexpr std::array kStatusControls{
    ControlTemplate{10004, ControlKind::StaticLeft, "", 10, 2, 280, 8},
};
constexpr std::array kPanelControls{
    ControlTemplate{103, ControlKind::StaticLeft, "Selecting Loging File", 25,
                    8, 75, 9},
    ControlTemplate{119, ControlKind::PushButton, "", 180, 80, 16, 14},
};
// Sizes are dialog units: this bar is 14 high, which gives 28 pixels, the status line's 12 give
// 24, and the client panel's 300 x 120 give 600 x 240.
const DialogTemplate kToolbar{
    "TOPTOOLBAR", "",          0, 0, 158, 14, kDlgChild | kDlgThinBorder,
    {},           kBarControls};
const DialogTemplate kStatus{
    "BOTTOMTOOLBAR", "", 0, 0, 215, 12, kDlgChild | kDlgThinBorder, {},
    kStatusControls};
const DialogTemplate kClient{"ZORVIKCLIENT", "", 0, 0, 300, 120, kDlgChild, {},
                             kPanelControls};
const DialogTemplate kNameless{
    "", "", 0, 0, 300, 120, kDlgChild, {}, kPanelControls};

// A main window like the program's: menu bar, toolbar, status line and
// information panel.
struct Frame {
  // The panel pointers do not own anything. OpenPanel takes the panel over and hands back a plain
  // pointer, null on failure, which dangles once the panel is replaced or deleted.
  QMainWindow window;
  QWidget* client = new QWidget;
  DockingFrame* dock = nullptr;
  DialogPanel* toolbar = nullptr;
  DialogPanel* status = nullptr;
  DialogPanel* panel = nullptr;

  Frame() {
    // The window takes ownership of `client` here.
    window.setCentralWidget(client);
    window.menuBar()->addMenu("ﾌｧｲﾙ");
    window.move(40, 40);
    dock = new DockingFrame(&window, client);
    toolbar =
        OpenPanel(std::make_unique<DialogPanel>(kToolbar, 1, 20001), &window);
    status =
        OpenPanel(std::make_unique<DialogPanel>(kStatus, 2, 20002), &window);
    panel =
        OpenPanel(std::make_unique<DialogPanel>(kClient, 5, 20000), &window);
  }
};

TEST(Panels, MainWindowIsFittedRoundPanelToolbarAndStatusLine) {
  Frame f;
  ASSERT_TRUE(f.toolbar && f.status && f.panel);
  f.window.show();
  QApplication::processEvents();
  EXPECT_EQ(f.client->size(), QSize(600, 292));  // 240 + 28 + 24
  EXPECT_EQ(f.toolbar->geometry(), QRect(0, 0, 600, 28));
  EXPECT_EQ(f.status->geometry(), QRect(0, 268, 600, 24));
  EXPECT_EQ(f.panel->geometry(), QRect(0, 28, 600, 240));
  EXPECT_EQ(f.panel->findChild<QWidget*>("ctl119")->geometry(),
            QRect(360, 160, 32, 28));
  EXPECT_EQ(f.window.pos(), QPoint(40, 40));
  EXPECT_EQ(QueryPlacement(f.panel), 5);
  // The main window is no coded panel and so has placement 0.
  EXPECT_EQ(QueryPlacement(&f.window), 0);
}

TEST(Panels, ResizeAndMaximizeStretchBarsAndRestoreReturns) {
  Frame f;
  f.window.show();
  QApplication::processEvents();
  const QSize fitted = f.window.size();
  // The menu bar keeps its height, so the client area grows by the same amount, from 600 x 292 to
  // 800 x 392. The status line moves to 392 - 24 = 368 and the panel gets 392 - 28 - 24 = 340.
  f.window.resize(fitted + QSize(200, 100));
  QApplication::processEvents();
  EXPECT_EQ(f.toolbar->geometry(), QRect(0, 0, 800, 28));
  EXPECT_EQ(f.status->geometry(), QRect(0, 368, 800, 24));
  EXPECT_EQ(f.panel->geometry(), QRect(0, 28, 800, 340));
  // The panel's controls keep their dialog-unit places.
  EXPECT_EQ(f.panel->findChild<QWidget*>("ctl119")->pos(), QPoint(360, 160));
  f.window.showMaximized();
  QApplication::processEvents();
  // The maximized size depends on the screen, so the bars are measured against the client area and
  // not against fixed numbers.
  EXPECT_EQ(f.toolbar->width(), f.client->width());
  EXPECT_EQ(f.panel->height(), f.client->height() - 28 - 24);
  f.window.showNormal();
  // Leaving the maximized state would bring back the enlarged window, so the fitted size has to be
  // set again.
  f.window.resize(fitted);
  QApplication::processEvents();
  EXPECT_EQ(f.panel->geometry(), QRect(0, 28, 600, 240));
}

// The client panel takes the keyboard focus when it is made, and keeps it
// when the frame is focused or moved (the focus passes through the bars
// and ends on the last coded child, the panel).
TEST(Panels, ClientPanelHasTheFocusAfterFocusAndMove) {
  Frame f;
  f.window.show();
  QApplication::setActiveWindow(&f.window);
  QApplication::processEvents();
  // QApplication::focusWidget reports the focus of the active window, so the checks below mean
  // nothing unless this holds.
  ASSERT_TRUE(f.window.isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), f.panel);
  f.toolbar->setFocus();
  f.dock->FocusClientPanel();
  EXPECT_EQ(QApplication::focusWidget(), f.panel);
  f.toolbar->setFocus();
  // The new position must differ from the old one, as a move to the same place sends no move
  // event.
  f.window.move(f.window.pos() + QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), f.panel);
}

TEST(Panels, SecondPanelOfACodeReplacesTheFirstAndTheTableFollows) {
  Frame f;
  const auto before = PanelTable();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], f.toolbar);
  EXPECT_EQ(before[2], f.panel);
  // QPointer turns null when its object is destroyed. It is checked below without running the
  // event loop, so the first panel has to be deleted within OpenPanel; f.panel must not be used
  // after that.
  QPointer<DialogPanel> old = f.panel;
  // Asked for inside the toolbar: lands in the main window's client area.
  DialogPanel* second =
      OpenPanel(std::make_unique<DialogPanel>(kClient, 5, 20000), f.toolbar);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(second->parentWidget(), f.client);
  const auto after = PanelTable();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2], second);
  int clients = 0;
  // Adds 1 for each child whose code is 5.
  for (const auto& [w, code] : CodedChildren(f.client)) clients += code == 5;
  EXPECT_EQ(clients, 1);
  // A bar that goes lets the others take its room.
  delete f.toolbar;
  // The table shrinks at once, while the position is read after the events have run. With the
  // toolbar's 28 pixels gone the panel starts at 0.
  EXPECT_EQ(PanelTable().size(), 2u);
  QApplication::processEvents();
  EXPECT_EQ(second->y(), 0);
}

TEST(Panels, PanelThatCannotBeBuiltIsReportedWithItsName) {
  std::vector<MessageBoxRequest> boxes;
  // The lambda refers to the local `boxes`. Up to the line that clears the hook only EXPECT is
  // used, because a failing ASSERT would leave the test with the hook still set.
  SetMessageBoxHook([&boxes](const MessageBoxRequest& r) {
    boxes.push_back(r);
    return MessageAnswer::Ok;
  });
  QWidget frame;
  const DialogTemplate bad_client{"ZORVIKCLIENT", "", 0, 0, 0, 0, kDlgChild, {},
                                  kPanelControls};
  // Three attempts that must fail: a template of size 0 x 0, the sound client template under code
  // 6, and a nameless template without a parent. The message is read for the first; the others
  // count towards the three boxes.
  EXPECT_EQ(OpenPanel(std::make_unique<DialogPanel>(bad_client, 5, 0), &frame),
            nullptr);
  EXPECT_EQ(OpenPanel(std::make_unique<DialogPanel>(kClient, 6, 0), &frame),
            nullptr);
  EXPECT_EQ(OpenPanel(std::make_unique<DialogPanel>(kNameless, 5, 0), nullptr),
            nullptr);
  SetMessageBoxHook({});
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text + boxes[0].appended,
            "Cannot create dialog box  ZORVIKCLIENT");
  EXPECT_EQ(boxes[0].caption, "ZORVIK");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Stop);
  // A failed panel must not stay in the table. The check also relies on earlier tests' panels
  // having left it.
  EXPECT_TRUE(PanelTable().empty());
}

TEST(Panels, ToolbarButtonsGoToTheDispatcherUnlessThePanelTakesThem) {
  Frame f;
  std::vector<std::pair<QWidget*, int>> dispatched;
  SetCommandDispatcherHook([&dispatched](QWidget* receiver, int id) {
    dispatched.emplace_back(receiver, id);
    return true;
  });
  // click() runs its handlers before it returns, so the hook can be cleared right after it. The
  // receiver recorded is the toolbar panel, not the button.
  f.toolbar->ControlAs<QPushButton>(10057)->click();
  SetCommandDispatcherHook({});
  EXPECT_EQ(dispatched,
            (std::vector<std::pair<QWidget*, int>>{{f.toolbar, 10057}}));
}

}  // namespace
}  // namespace zv::gui
