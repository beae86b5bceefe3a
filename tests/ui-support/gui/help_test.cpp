#include "ui-support/gui/help.h"

#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include "resources/gui/pictures.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {
namespace {

struct HelpCall {
  HelpCommand command;
  int context;
  friend bool operator==(const HelpCall&, const HelpCall&) = default;
};

// Catches help requests instead of opening the help window.
class HelpRecorder {
 public:
  HelpRecorder() {
    SetHelpHook([this](HelpCommand c, int n) { calls.push_back({c, n}); });
  }
  ~HelpRecorder() {
    SetHelpHook({});
    SetHelpMode(false);
  }
  std::vector<HelpCall> calls;
};

// A main window with a menu whose command goes through help first, as
// the dispatcher does.
struct MenuWindow {
  QMainWindow window;
  QAction* exit = nullptr;
  int runs = 0;
  MenuWindow() {
    window.setObjectName("ZORIRURER");
    window.setCentralWidget(new QWidget);
    SetHelpContext(&window, kHelpMainWindow);
    exit = window.menuBar()->addMenu("ﾌｧｲﾙ")->addAction("ﾌﾟﾛｸﾞﾗﾑ終了");
    QObject::connect(exit, &QAction::triggered, &window, [this] {
      if (!HelpTakesCommand(&window)) ++runs;
    });
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
};

TEST(Help, F1OpensTheActiveWindowsContextWhicheverChildHasTheFocus) {
  HelpRecorder help;
  MenuWindow main;
  auto* child = new QWidget(main.window.centralWidget());
  SetHelpContext(child, kHelpInfoPanel);
  child->setFocusPolicy(Qt::StrongFocus);
  child->setFocus();
  QTest::keyClick(child, Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_EQ(help.calls,
            (std::vector<HelpCall>{{HelpCommand::Context, kHelpMainWindow}}));
}

TEST(Help, ShiftF1ThenAMenuCommandOpensHelpAndRunsNothing) {
  HelpRecorder help;
  MenuWindow main;
  InstallOwnerDrawnButtons();  // also sets the "HELP" cursor
  QTest::keyClick(&main.window, Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_TRUE(HelpModeOn());
  const QCursor* cursor = QApplication::overrideCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->pixmap().toImage(), LoadHelpCursor().pixmap().toImage());
  EXPECT_EQ(cursor->hotSpot(), QPoint(0, 0));
  main.exit->trigger();
  EXPECT_FALSE(HelpModeOn());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(main.runs, 0);
  EXPECT_EQ(help.calls,
            (std::vector<HelpCall>{{HelpCommand::Context, kHelpMainWindow}}));
  main.exit->trigger();  // help mode is over: the command runs
  EXPECT_EQ(main.runs, 1);
}

// Through the real menu: the popup opening is no activation change, so
// the item chosen there still opens help; F1 on a highlighted item does
// the same without Shift+F1.
TEST(Help, MenuItemChosenInItsOpenMenuOpensHelpInsteadOfRunning) {
  HelpRecorder help;
  MenuWindow main;
  QMenu* file = main.window.menuBar()->findChildren<QMenu*>().value(0);
  ASSERT_NE(file, nullptr);
  const auto open_file_menu = [&] {
    main.window.menuBar()->setActiveAction(file->menuAction());
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    file->setActiveAction(main.exit);
  };

  QTest::keyClick(&main.window, Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_TRUE(HelpModeOn());
  open_file_menu();
  EXPECT_TRUE(HelpModeOn());
  QTest::keyClick(file, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(main.runs, 0);
  EXPECT_FALSE(HelpModeOn());

  // Escape in the open menu ends help mode and closes the menu.
  QTest::keyClick(&main.window, Qt::Key_F1, Qt::ShiftModifier);
  open_file_menu();
  QTest::keyClick(file, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(HelpModeOn());
  EXPECT_FALSE(file->isVisible());
  EXPECT_EQ(help.calls.size(), 1u);

  open_file_menu();
  QTest::keyClick(file, Qt::Key_F1);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(main.runs, 0);
  EXPECT_FALSE(HelpModeOn());
  EXPECT_FALSE(file->isVisible());
  EXPECT_EQ(help.calls,
            (std::vector<HelpCall>{{HelpCommand::Context, kHelpMainWindow},
                                   {HelpCommand::Context, kHelpMainWindow}}));
}

TEST(Help, EscapeAndActivationChangesEndHelpModeWithoutHelp) {
  HelpRecorder help;
  MenuWindow main;
  QTest::keyClick(&main.window, Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_TRUE(HelpModeOn());
  QTest::keyClick(&main.window, Qt::Key_Escape);
  EXPECT_FALSE(HelpModeOn());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QTest::keyClick(&main.window, Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_TRUE(HelpModeOn());
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&main.window, &deactivate);
  EXPECT_FALSE(HelpModeOn());
  QApplication::processEvents();
  EXPECT_TRUE(help.calls.empty());
  EXPECT_EQ(main.runs, 0);
}

// Escape pressed here and let go in another program's window: the next
// help-mode command must still open help.
TEST(Help, EscapeReleasedElsewhereDoesNotBlockTheNextHelpRequest) {
  HelpRecorder help;
  MenuWindow main;
  QTest::keyPress(&main.window, Qt::Key_Escape);
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&main.window, &deactivate);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&main.window, &activate);
  QTest::keyClick(&main.window, Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_TRUE(HelpModeOn());
  main.exit->trigger();
  QApplication::processEvents();
  EXPECT_EQ(main.runs, 0);
  EXPECT_EQ(help.calls,
            (std::vector<HelpCall>{{HelpCommand::Context, kHelpMainWindow}}));
}

TEST(Help, ShiftF1InAWindowWithoutAMenuBarStartsNothing) {
  HelpRecorder help;
  QDialog dialog;
  SetHelpContext(&dialog, kHelpSettingDateDlg);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QTest::keyClick(&dialog, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_FALSE(HelpModeOn());
  // F1 there opens the dialog's own context.
  QTest::keyClick(&dialog, Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_EQ(
      help.calls,
      (std::vector<HelpCall>{{HelpCommand::Context, kHelpSettingDateDlg}}));
}

TEST(Help, ContextOfAWidgetIsItsNearestDeclaredOne) {
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* button = new QWidget(panel);
  SetHelpContext(&window, kHelpMainWindow);
  EXPECT_EQ(HelpContextOf(button), kHelpMainWindow);
  SetHelpContext(panel, kHelpToolbar);
  EXPECT_EQ(HelpContextOf(button), kHelpToolbar);
  EXPECT_EQ(HelpContextOf(nullptr), 0);
}

// Every context number a window, dialog or help button can ask for.
const int kAllContexts[] = {
    8,     9,     10,    11,    12,    13,    14,    15,    20000, 20001, 20002,
    20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010, 20011, 20012, 20013,
    20014, 20015, 20016, 20017, 20018, 20019, 20029, 20030, 20031};

TEST(HelpDocument, HasATopicForEveryContextAndContentsAndUsage) {
  const QString dir = QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help");
  for (int n : kAllContexts) {
    const QString file = dir + "/" + HelpTopicFile(HelpCommand::Context, n);
    EXPECT_TRUE(QFileInfo(file).isFile()) << n;
  }
  EXPECT_EQ(HelpTopicFile(HelpCommand::Contents, 0), "contents.html");
  EXPECT_EQ(HelpTopicFile(HelpCommand::HelpOnHelp, 0), "usage.html");
  EXPECT_TRUE(QFileInfo(dir + "/contents.html").isFile());
  EXPECT_TRUE(QFileInfo(dir + "/usage.html").isFile());
  // The build puts the document beside the programs.
  EXPECT_TRUE(QFileInfo(QStringLiteral(ZORVIK_BINARY_DIR "/help/contents.html"))
                  .isFile());
}

TEST(HelpWindow, OpensAtTheTopicAndClosesWithQuit) {
  SetHelpDocumentDir(QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help"));
  ShowHelpContext(nullptr, kHelpMainWindow);
  auto* browser = qobject_cast<QTextBrowser*>(HelpWindow());
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("/20017.html"));
  EXPECT_TRUE(browser->toPlainText().contains("メインウィンドウ"));
  ShowHelp(nullptr, HelpCommand::HelpOnHelp);
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("/usage.html"));
  ShowHelp(nullptr, HelpCommand::Contents);
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("/contents.html"));
  QuitHelp();
  EXPECT_EQ(HelpWindow(), nullptr);
  SetHelpDocumentDir({});
}

TEST(HelpWindow, SaysSoWhenTheDocumentIsMissing) {
  SetHelpDocumentDir(QStringLiteral("/nonexistent/zorvik-help"));
  ShowHelpContext(nullptr, kHelpMainWindow);
  auto* browser = qobject_cast<QTextBrowser*>(HelpWindow());
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->toPlainText().contains("ヘルプ文書が見つかりません"));
  QuitHelp();
  SetHelpDocumentDir({});
}

// Gallery: the help window at the contents, at a window's topic and at
// the how-to-use-help topic.
TEST(Gallery, HelpWindow) {
  SetHelpDocumentDir(QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help"));
  ShowHelp(nullptr, HelpCommand::Contents);
  SaveGalleryShot(HelpWindow(), "help-contents");
  ShowHelpContext(nullptr, kHelpMainWindow);
  SaveGalleryShot(HelpWindow(), "help-20017");
  ShowHelp(nullptr, HelpCommand::HelpOnHelp);
  SaveGalleryShot(HelpWindow(), "help-usage");
  QuitHelp();
  SetHelpDocumentDir({});
}

}  // namespace
}  // namespace zv::gui
