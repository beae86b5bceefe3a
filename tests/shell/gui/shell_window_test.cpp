// The main window on the real widgets: layout, close confirmation,
// greying of the log commands, status texts, help mode, the panel.
#include <QAbstractButton>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "shell/core/commands.h"
#include "shell/gui/command_dispatcher.h"
#include "shell/gui/info_panel.h"
#include "shell/gui/status_line.h"
#include "shell/gui/toolbar.h"
#include "shell_fixture.h"
#include "ui-support/gui/panels.h"

namespace zv::test {
namespace {

using gui::DuToPx;

// Position and size convert separately, so the far edge is DuToPx(x) + DuToPx(w), not DuToPx(x +
// w). Expected rectangles therefore have to be split the same way as the layout they are compared
// with.
QRect Du(int x, int y, int w, int h) {
  return QRect(DuToPx(x), DuToPx(y), DuToPx(w), DuToPx(h));
}

// The ASSERT ends just this helper: a caller whose control is missing or is no button gets a
// recorded failure and runs on. QAbstractButton::click() does nothing on a disabled button, so the
// command has to be enabled first. Pending events are run before returning, so callers can check
// results straight away.
void Click(QWidget* w) {
  auto* button = qobject_cast<QAbstractButton*>(w);
  ASSERT_NE(button, nullptr);
  button->click();
  QApplication::processEvents();
}

TEST_F(ShellTest, OpensFittedRoundItsPanels) {
  Start(true);
  EXPECT_EQ(window().objectName(), "ZORIRURER");
  EXPECT_EQ(window().windowTitle(), "ZORVIK");
  // Client area: panel 300 x 120 plus toolbar 14 plus status line 12.
  EXPECT_EQ(window().centralWidget()->size(),
            QSize(DuToPx(300), DuToPx(120 + 14 + 12)));
  EXPECT_EQ(window().toolbar()->geometry(), Du(0, 0, 300, 14));
  EXPECT_EQ(window().info_panel()->geometry(), Du(0, 14, 300, 120));
  EXPECT_EQ(window().status_line()->geometry(), Du(0, 134, 300, 12));
  EXPECT_EQ(window().toolbar()->objectName(), "TOPTOOLBAR");
  EXPECT_EQ(window().status_line()->objectName(), "BOTTOMTOOLBAR");
  EXPECT_EQ(window().info_panel()->objectName(), "ZORVIKCLIENT");
  // The help button ends the toolbar at the right.
  EXPECT_EQ(Control(window().toolbar(), kCmdHelpContents)->geometry(),
            Du(283, 2, 13, 10));
  EXPECT_TRUE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window().windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(ShellTest, MaximizeStretchesTheBarsAndRestoreReturnsToTheFit) {
  Start(true);
  // Both sizes are taken before anything is maximized, as the reference for the restore checks at
  // the end of each pass.
  const QSize fitted = window().size();
  const QSize fitted_client = window().centralWidget()->size();
  const int bar_h = DuToPx(14), status_h = DuToPx(12);
  // Two Qt calls lead to the same state, and the layout has to follow for both. The name is
  // printed with a failure to tell which one broke.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"showMaximized", [&] { window().showMaximized(); }},
      {"setWindowState", [&] { window().setWindowState(Qt::WindowMaximized); }},
  };
  for (const auto& [name, maximize] : ways) {
    maximize();
    QApplication::processEvents();
    ASSERT_TRUE(window().isMaximized()) << name;
    const QSize big = window().centralWidget()->size();
    // If the maximized window were no larger than the fit, the stretch checks below would prove
    // nothing, so the test stops here in that case.
    ASSERT_GT(big.width(), fitted_client.width()) << name;
    ASSERT_GT(big.height(), fitted_client.height()) << name;
    // The bars span the new width, the panel takes all between them:
    // no part of the client area is left to the frame's background.
    EXPECT_EQ(window().toolbar()->geometry(), QRect(0, 0, big.width(), bar_h))
        << name;
    EXPECT_EQ(window().status_line()->geometry(),
              QRect(0, big.height() - status_h, big.width(), status_h))
        << name;
    EXPECT_EQ(window().info_panel()->geometry(),
              QRect(0, bar_h, big.width(), big.height() - bar_h - status_h))
        << name;
    // Buttons and fields keep their dialog-unit places.
    EXPECT_EQ(Control(window().toolbar(), kCmdHelpContents)->geometry(),
              Du(283, 2, 13, 10))
        << name;
    EXPECT_EQ(Control(window().info_panel(), 10000)->geometry(),
              Du(30, 21, 240, 8))
        << name;

    // Restoring inside the loop also lets the second way start from the fitted size rather than
    // from a window already maximized.
    window().showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(window().isMaximized()) << name;
    EXPECT_EQ(window().size(), fitted) << name;
    EXPECT_EQ(window().centralWidget()->size(), fitted_client) << name;
    EXPECT_EQ(window().toolbar()->geometry(), Du(0, 0, 300, 14)) << name;
    EXPECT_EQ(window().info_panel()->geometry(), Du(0, 14, 300, 120)) << name;
    EXPECT_EQ(window().status_line()->geometry(), Du(0, 134, 300, 12)) << name;
  }
}

TEST_F(ShellTest, EveryWayToCloseAsksAndCancelKeepsRunning) {
  Start(true);
  struct Way {
    const char* name;
    std::function<void()> close;
  } ways[] = {
      {"menu exit", [&] { MenuAction(kCmdExit)->trigger(); }},
      {"toolbar exit", [&] { Click(Control(window().toolbar(), kCmdExit)); }},
      {"close button", [&] { window().close(); }},
  };
  for (const Way& way : ways) {
    // The box list is emptied per way so that the count of one below belongs to this way alone.
    // One Cancel is queued; the fixture's hook answers Ok once the queue is empty, so a second
    // question would be confirmed and would also break the count.
    boxes.clear();
    answers = {MessageAnswer::Cancel};
    way.close();
    QApplication::processEvents();
    // An ASSERT, because boxes[0] is read next and must exist.
    ASSERT_EQ(boxes.size(), 1u) << way.name;
    EXPECT_EQ(boxes[0].caption, "終　了　確　認");
    EXPECT_EQ(boxes[0].text, "ZORVIK\n　　プログラムを終了します");
    EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    EXPECT_TRUE(window().isVisible()) << way.name;
    EXPECT_NE(window().info_panel(), nullptr);
  }
  // The confirmed close comes last, since the passes above need a window that is still open.
  // Closing hides the window while the shell still owns it, so its visibility can be asked
  // afterwards.
  answers = {MessageAnswer::Ok};
  window().close();
  EXPECT_FALSE(window().isVisible());
}

TEST_F(ShellTest, FieldsShowTheSettingsAtStart) {
  Start(false);
  gui::InfoPanel* panel = window().info_panel();
  const QString d = QString::fromStdString(dir.path());
  // The path is shown although Start(false) wrote no log: it comes from the template KZyymmdd.LOG
  // filled with the date 06/12/95, giving KZ950612.LOG, and does not depend on the file being
  // there.
  EXPECT_EQ(panel->Field(10000), d + "/KZ950612.LOG");
  EXPECT_EQ(panel->Field(10001), d);
  // The system date and the base date start out equal; field 10003 is the one that a new base date
  // changes.
  EXPECT_EQ(panel->Field(10002), "06/12/95");
  EXPECT_EQ(panel->Field(10003), "06/12/95");
}

// The panel's look: serif bold italic labels of the stated pixel
// heights, and every coloured static on light grey.
TEST_F(ShellTest, PanelStaticsHaveTheirFontsAndColours) {
  Start(true);
  QWidget* panel = window().info_panel();
  const QColor grey(192, 192, 192);
  struct Look {
    int id;
    QColor text;
    int pixel_height;  // 0: the panel's own font
  } looks[] = {
      {103, QColor(128, 0, 0), 13},   {107, QColor(128, 0, 0), 13},
      {108, QColor(128, 0, 0), 13},   {109, QColor(128, 0, 0), 13},
      {10000, QColor(0, 0, 128), 0},  {10001, QColor(0, 0, 128), 0},
      {10002, QColor(0, 0, 128), 0},  {10003, QColor(0, 0, 128), 0},
      {118, QColor(0, 128, 128), 16},
  };
  for (const Look& look : looks) {
    QWidget* w = Control(panel, look.id);
    ASSERT_NE(w, nullptr) << look.id;
    EXPECT_EQ(w->palette().color(QPalette::WindowText), look.text) << look.id;
    EXPECT_EQ(w->palette().color(QPalette::Window), grey) << look.id;
    // QFontInfo describes the font really in use after substitution, while w->font() holds what
    // was requested. Height, slant, weight and family are therefore checked on what the user sees.
    const QFontInfo font(w->font());
    // A height of 0 means the control must carry the panel's font unchanged, so the label checks
    // below are skipped for it.
    if (look.pixel_height == 0) {
      EXPECT_EQ(w->font(), panel->font()) << look.id;
      continue;
    }
    EXPECT_EQ(font.pixelSize(), look.pixel_height) << look.id;
    EXPECT_TRUE(font.italic()) << look.id;
    EXPECT_GE(font.weight(), QFont::Bold) << look.id;
    // "Bookman Old Style" and "Book Antiqua" fall back to a serif face.
    EXPECT_TRUE(font.family().contains("Serif") ||
                font.family().contains("Mincho"))
        << look.id << " " << font.family().toStdString();
  }
}

// A new base date from "日付指定" reaches field 10003 of the real panel
// at once; the system date stays.
TEST_F(ShellTest, BaseDateDialogUpdatesItsField) {
  Start(true);
  bool confirmed = false;
  // The timer has to be set before the command is triggered: the modal dialog runs its own event
  // loop inside trigger(), and the callback fires there while the dialog is open.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->objectName() != "SETTINGDATE") return;
    auto* month = qobject_cast<QLineEdit*>(Control(dialog, 10008));
    auto* ok = qobject_cast<QAbstractButton*>(Control(dialog, 1));
    // Closing the dialog when a control is missing lets trigger() return, so the test fails on the
    // unset flag instead of waiting for input.
    if (!month || !ok) {
      dialog->close();
      return;
    }
    // Just the month is replaced, so 06/12/95 becomes 05/12/95 with day and year kept.
    month->setText("05");
    ok->click();
    confirmed = true;
  });
  MenuAction(kCmdBaseDate)->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(window().info_panel()->Field(10003), "05/12/95");
  EXPECT_EQ(window().info_panel()->Field(10002), "06/12/95");
}

// The log commands follow the capture-log-present flag: greyed while
// there is no log, enabled once one is chosen, greyed again after a run
// renamed it.
TEST_F(ShellTest, LogCommandsFollowTheCaptureLog) {
  Start(false);
  QWidget* toolbar = window().toolbar();
  // Emits aboutToShow as opening the menu would, so that a refresh tied to opening has run before
  // the state is read. A command found in no menu counts as disabled, which the later checks for
  // an enabled command would catch.
  auto menu_enabled = [&](int id) {
    QMenu* menu = MenuOf(id);
    if (!menu) return false;
    Q_EMIT menu->aboutToShow();
    return MenuAction(id)->isEnabled();
  };
  for (int id : {kCmdExtract, kCmdLogDump}) {
    EXPECT_FALSE(Control(toolbar, id)->isEnabled()) << id;
    EXPECT_FALSE(menu_enabled(id)) << id;
  }

  const std::string chosen = dir.File("OTHER.LOG");
  dir.Write("OTHER.LOG", "\x82\xa0\r\n");
  gui::OpenFileRequest asked;
  // The hook keeps the request for the checks below and answers with the chosen path in place of a
  // real dialog.
  gui::SetFileDialogHook([&](const gui::OpenFileRequest& r) {
    asked = r;
    return chosen;
  });
  Click(Control(toolbar, kCmdSelectLog));
  EXPECT_EQ(asked.title, "ログファイル任意指定");
  EXPECT_EQ(asked.filters,
            QStringList({"Log Files (*.LOG)", "All Files (*.*)"}));
  EXPECT_EQ(asked.start_dir, QString::fromStdString(dir.path()));
  EXPECT_TRUE(asked.must_exist);
  EXPECT_EQ(window().info_panel()->Field(10000),
            QString::fromStdString(chosen));
  for (int id : {kCmdExtract, kCmdLogDump}) {
    EXPECT_TRUE(Control(toolbar, id)->isEnabled()) << id;
    EXPECT_TRUE(menu_enabled(id)) << id;
  }

  // Run: start OK, rename OK; the log is renamed to its backup name.
  boxes.clear();
  // No answers are queued, so the fixture's hook confirms both boxes, the start and the rename.
  MenuAction(kCmdExtract)->trigger();
  QApplication::processEvents();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "抽出処理を開始します");
  EXPECT_FALSE(dir.Exists("OTHER.LOG"));
  // The backup name comes from the template KZyymmdd.BAK and the date, not from the chosen file:
  // OTHER.LOG becomes KZ950612.BAK.
  EXPECT_TRUE(dir.Exists("KZ950612.BAK"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // wait cursor gone
  for (int id : {kCmdExtract, kCmdLogDump}) {
    EXPECT_FALSE(Control(toolbar, id)->isEnabled()) << id;
    EXPECT_FALSE(menu_enabled(id)) << id;
  }
  // The field keeps the old path.
  EXPECT_EQ(window().info_panel()->Field(10000),
            QString::fromStdString(chosen));
}

TEST_F(ShellTest, CancelledLogChoiceChangesNothing) {
  Start(false);
  // An empty path from the hook stands for a cancelled dialog.
  gui::SetFileDialogHook(
      [](const gui::OpenFileRequest&) { return std::string(); });
  const QString before = window().info_panel()->Field(10000);
  MenuAction(kCmdSelectLog)->trigger();
  EXPECT_EQ(window().info_panel()->Field(10000), before);
  EXPECT_FALSE(Control(window().toolbar(), kCmdExtract)->isEnabled());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ShellTest, MenuHighlightSetsTheStatusLine) {
  Start(true);
  QMenu* edit = MenuOf(kCmdExtract);
  ASSERT_NE(edit, nullptr);
  // The menu signals are emitted by hand, so the status texts are tested without showing a menu or
  // moving the mouse.
  Q_EMIT edit->aboutToShow();  // the popup title is highlighted
  EXPECT_EQ(StatusText(), "");
  Q_EMIT edit->hovered(MenuAction(kCmdExtract));
  EXPECT_EQ(StatusText(), "ログファイルからのメッセージの抽出");
  QMenu* file = MenuOf(kCmdSelectLog);
  Q_EMIT file->hovered(MenuAction(kCmdBaseDate));
  EXPECT_EQ(StatusText(), "処理ベース年月の変更");
  Q_EMIT file->aboutToHide();
  QApplication::processEvents();
  EXPECT_EQ(StatusText(), "Ready");
}

// The real mouse over an open menu: an item shows its text, a separator
// (which Qt neither highlights nor reports) empties the line.
TEST_F(ShellTest, MouseOverAMenuSeparatorEmptiesTheStatusLine) {
  Start(true);
  QMenu* file = MenuOf(kCmdSelectLog);
  ASSERT_NE(file, nullptr);
  // popup() returns at once, unlike exec(), so the test can move the mouse while the menu stays
  // open.
  file->popup(window().mapToGlobal(QPoint(0, 0)));
  QApplication::processEvents();
  QAction* separator = nullptr;
  for (QAction* a : file->actions())
    if (a->isSeparator()) separator = a;
  ASSERT_NE(separator, nullptr);
  // actionGeometry() is in the menu's own coordinates, which is what mouseMove expects for that
  // widget.
  QTest::mouseMove(file,
                   file->actionGeometry(MenuAction(kCmdBaseDate)).center());
  EXPECT_EQ(StatusText(), "処理ベース年月の変更");
  QTest::mouseMove(file, file->actionGeometry(separator).center());
  EXPECT_EQ(StatusText(), "");
  file->hide();
  QApplication::processEvents();
  EXPECT_EQ(StatusText(), "Ready");
}

TEST_F(ShellTest, HoverShowsTheButtonsTextAndReadyElsewhere) {
  Start(true);
  QWidget* toolbar = window().toolbar();
  QWidget* exit_button = Control(toolbar, kCmdExit);
  // The events are sent straight to the widget, so the real pointer position plays no part. enter
  // leaves the event queue alone, so the text must appear during the call itself; leave also runs
  // pending events before the line is read.
  auto enter = [](QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
  };
  auto leave = [](QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
  };
  enter(exit_button);
  EXPECT_EQ(StatusText(), "プログラムの終了");
  leave(exit_button);  // back onto the toolbar between the buttons
  EXPECT_EQ(StatusText(), "Ready");

  enter(exit_button);
  EXPECT_EQ(StatusText(), "プログラムの終了");
  // A menu opened and closed over the button: the text comes back only
  // after the mouse passed another window.
  QMenu* file = MenuOf(kCmdSelectLog);
  Q_EMIT file->aboutToHide();
  QApplication::processEvents();
  EXPECT_EQ(StatusText(), "Ready");
  // Entering the same button again is not enough after the menu closed; entering a different
  // button below brings the texts back.
  enter(exit_button);
  EXPECT_EQ(StatusText(), "Ready");
  enter(Control(toolbar, kCmdSelectLog));
  EXPECT_EQ(StatusText(), "ログファイルの任意指定");

  // Statics of the panel count as the panel: "Ready".
  enter(Control(window().info_panel(), 103));
  EXPECT_EQ(StatusText(), "Ready");

  // The mouse leaving the main window, or a box taking the focus, ends
  // a button's text; back over the button, it shows again.
  for (const QEvent::Type away : {QEvent::Leave, QEvent::WindowDeactivate}) {
    SCOPED_TRACE(away);
    enter(exit_button);
    ASSERT_EQ(StatusText(), "プログラムの終了");
    QEvent e(away);
    QApplication::sendEvent(&window(), &e);
    EXPECT_EQ(StatusText(), "Ready");
    enter(exit_button);
    EXPECT_EQ(StatusText(), "プログラムの終了");
    leave(exit_button);
  }
}

TEST_F(ShellTest, HelpModeSwallowsAMenuCommandAndAToolbarClick) {
  Start(true);
  // Help mode lasts for one command: the trigger is turned into a help call for the main window
  // and the mode switches itself off.
  gui::SetHelpMode(true);
  MenuAction(kCmdExit)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(boxes.empty());  // no exit confirmation
  EXPECT_FALSE(gui::HelpModeOn());
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].command, gui::HelpCommand::Context);
  EXPECT_EQ(help[0].context, gui::kHelpMainWindow);

  help.clear();
  // The mode is set again because the menu command above ended it. A toolbar click asks for the
  // toolbar's help context instead of the main window's.
  gui::SetHelpMode(true);
  gui::SetFileDialogHook([](const gui::OpenFileRequest&) -> std::string {
    ADD_FAILURE() << "the command ran in help mode";
    return {};
  });
  Click(Control(window().toolbar(), kCmdSelectLog));
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].context, gui::kHelpToolbar);
  EXPECT_TRUE(window().isVisible());
}

TEST_F(ShellTest, HelpCommandsOpenContentsAndHelpOnHelp) {
  Start(true);
  MenuAction(kCmdHelpContents)->trigger();
  Click(Control(window().toolbar(), kCmdHelpContents));
  MenuAction(kCmdHelpOnHelp)->trigger();
  QApplication::processEvents();
  // The calls are recorded in the order triggered: menu contents, toolbar contents, then help on
  // help.
  ASSERT_EQ(help.size(), 3u);
  EXPECT_EQ(help[0].command, gui::HelpCommand::Contents);
  EXPECT_EQ(help[1].command, gui::HelpCommand::Contents);
  EXPECT_EQ(help[2].command, gui::HelpCommand::HelpOnHelp);
}

TEST_F(ShellTest, UnknownIdsAreNotHandled) {
  Start(true);
  // A false result tells the caller that the command was not taken; it must not raise a box
  // either.
  EXPECT_FALSE(gui::DispatchCommand(&window(), 10065));
  EXPECT_FALSE(gui::DispatchCommand(&window(), 10066));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ShellTest, CloseDisplayCommandClosesOnlyTheWindowThatGotIt) {
  Start(true);
  for (int id : {kCmdCloseLogDump, kCmdCloseMsgDump}) {
    QWidget display;
    display.show();
    // The command is sent to a child, so the dispatcher has to find the window around it. The
    // child belongs to display and is deleted with it; close() merely hides display, which can
    // still be queried below.
    auto* inner = new QWidget(&display);
    EXPECT_TRUE(gui::DispatchCommand(inner, id));
    EXPECT_FALSE(display.isVisible()) << id;
    EXPECT_TRUE(window().isVisible()) << id;
    EXPECT_TRUE(boxes.empty()) << id;  // no exit confirmation
  }
}

TEST_F(ShellTest, FishButtonOpensItsDialogOwnedByThePanel) {
  Start(true);
  QString name;
  // A QPointer turns null if its widget is destroyed, so the comparison after the dialog has gone
  // cannot use a stale address. The name is copied for the same reason, and stays empty if no
  // dialog opened.
  QPointer<QWidget> owner;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      name = modal->objectName();
      owner = modal->parentWidget();
      modal->close();
    }
  });
  Click(Control(window().info_panel(), 119));
  EXPECT_EQ(name, "RAINBOW");
  EXPECT_EQ(owner.data(), window().info_panel());
}

TEST_F(ShellTest, StatusTextsGoToTheTopLiveWindow) {
  Start(true);
  QWidget* field = Control(window().status_line(), 10004);
  EXPECT_EQ(gui::CurrentStatusWindow(), field);
  auto* other = new QLabel;
  // From here the new label is the top of the stack and receives the texts in place of the main
  // window's field 10004.
  ASSERT_TRUE(gui::PushStatusWindow(other));
  gui::ShowStatus({StatusKind::Command, kCmdExit});
  EXPECT_EQ(other->text(), "プログラムの終了");
  delete other;  // a destroyed window falls off the stack
  // With the label gone, the text has to land in the main window's field again, without an
  // explicit pop.
  gui::ShowStatus({StatusKind::Command, kCmdAbout});
  EXPECT_EQ(StatusText(), "バージョン情報の表示");
}

}  // namespace
}  // namespace zv::test
