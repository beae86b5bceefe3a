/*
 * Follows help from a keystroke to the page shown. The first tests stop requests at a hook:
 * HelpRecorder lists what was asked for, while MenuWindow counts the menu commands that really
 * ran. The document tests read the pages from disk, and the window tests open the real help window
 * on the project's pages, on pages written to a temporary directory or on a directory that does
 * not exist. Hook, help mode, document directory and help window are shared by the whole process,
 * so the tests or their helper objects reset what they changed when they finish.
 */
#include "ui-support/gui/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include "resources/gui/pictures.h"
#include "support/core/temp_dir.h"
#include "support/gui/gallery.h"
#include "support/gui/user_settings_dir.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {
namespace {

// One request as the hook received it. The defaulted comparison lets a test compare whole vectors,
// so an extra, absent or reordered request fails as well as a wrong number.
struct HelpCall {
  HelpCommand command;
  int context;
  friend bool operator==(const HelpCall&, const HelpCall&) = default;
};

// Catches help requests instead of opening the help window.
class HelpRecorder {
 public:
  HelpRecorder() {
    // The hook keeps a pointer to this object, so a recorder must stay where it was built. Tests
    // declare it before their window, which means the window is destroyed while the hook is still
    // in place.
    SetHelpHook([this](HelpCommand c, int n) { calls.push_back({c, n}); });
  }
  ~HelpRecorder() {
    SetHelpHook({});
    // A test that stops early can leave help mode on; switching it off here keeps that from
    // reaching the next test.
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
      // A true result means help has used up the command, so `runs` counts just the commands that
      // were really carried out.
      if (!HelpTakesCommand(&window)) ++runs;
    });
    window.show();
    window.activateWindow();
    // activateWindow is a request that the window system may answer later or not at all. Setting
    // the active window in Qt itself makes it count at once for the keys the tests send next.
    QApplication::setActiveWindow(&window);
  }
};

TEST(Help, F1OpensTheActiveWindowsContextWhicheverChildHasTheFocus) {
  HelpRecorder help;
  MenuWindow main;
  auto* child = new QWidget(main.window.centralWidget());
  // The focused child gets a different context from its window's. F1 has to report the window's,
  // so a result of kHelpInfoPanel would mean that the focus had been followed.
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
  // Pixmaps have no comparison of their own, so the pictures are compared as images, pixel by
  // pixel.
  EXPECT_EQ(cursor->pixmap().toImage(), LoadHelpCursor().pixmap().toImage());
  EXPECT_EQ(cursor->hotSpot(), QPoint(0, 0));
  main.exit->trigger();
  // Mode and cursor are checked before any event is processed: both must be back to normal by the
  // time the trigger returns. The request itself is looked for after the event loop has had a
  // turn.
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
  // value(0) gives null for an empty list, where plain indexing would be out of range, so the
  // check below can catch a menu that is not there.
  QMenu* file = main.window.menuBar()->findChildren<QMenu*>().value(0);
  ASSERT_NE(file, nullptr);
  const auto open_file_menu = [&] {
    main.window.menuBar()->setActiveAction(file->menuAction());
    QApplication::processEvents();
    ASSERT_TRUE(file->isVisible());
    // This merely highlights the item. Choosing it, leaving the menu or asking for help is left to
    // the key each step sends next.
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
  // Still the one request from the Return step: Escape must add none.
  EXPECT_EQ(help.calls.size(), 1u);

  open_file_menu();
  QTest::keyClick(file, Qt::Key_F1);
  // Two rounds, so that work posted while the first one runs, such as a request made as the menu
  // closes, is done before the checks.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(main.runs, 0);
  EXPECT_FALSE(HelpModeOn());
  EXPECT_FALSE(file->isVisible());
  // One entry comes from Return in help mode and one from F1 on the highlighted item with help
  // mode off. Both carry the window's context, as the menu item has none of its own here.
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
  // Sending the event by hand delivers it before sendEvent returns and spares the test a second
  // window to take the activation.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&main.window, &deactivate);
  EXPECT_FALSE(HelpModeOn());
  // Gives a request that was merely delayed the chance to arrive, so that the empty list below
  // means something.
  QApplication::processEvents();
  EXPECT_TRUE(help.calls.empty());
  EXPECT_EQ(main.runs, 0);
}

// Escape pressed here and let go in another program's window: the next
// help-mode command must still open help.
TEST(Help, EscapeReleasedElsewhereDoesNotBlockTheNextHelpRequest) {
  HelpRecorder help;
  MenuWindow main;
  // A press without its release. No release follows in this test, so whatever the press left
  // behind has to be gone by the time the menu command is triggered.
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
  // The single entry belongs to the plain F1. It also shows that Shift+F1 before it asked for
  // nothing.
  EXPECT_EQ(
      help.calls,
      (std::vector<HelpCall>{{HelpCommand::Context, kHelpSettingDateDlg}}));
}

TEST(Help, ContextOfAWidgetIsItsNearestDeclaredOne) {
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* button = new QWidget(panel);
  SetHelpContext(&window, kHelpMainWindow);
  // The panel has declared nothing yet, so the search goes from the button past the panel to the
  // window. Once the panel has its own context, that one is nearer and wins.
  EXPECT_EQ(HelpContextOf(button), kHelpMainWindow);
  SetHelpContext(panel, kHelpToolbar);
  EXPECT_EQ(HelpContextOf(button), kHelpToolbar);
  // Zero stands for no context, and a null widget gives it too.
  EXPECT_EQ(HelpContextOf(nullptr), 0);
}

// Every context number a window, dialog or help button can ask for.
const int kAllContexts[] = {8,     9,     10,    11,    12,    13,    14,
                            15,    20000, 20001, 20002, 20003, 20004, 20005,
                            20006, 20007, 20008, 20009, 20010, 20011, 20012,
                            20013, 20014, 20015, 20016, 20017, 20018, 20019,
                            20026, 20027, 20029, 20030, 20031, 20032, 20040};

TEST(HelpDocument, HasATopicForEveryContextAndContentsAndUsage) {
  const QString dir = QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help");
  for (int n : kAllContexts) {
    // The topic's file name is built from the number: 20017, for instance, gives "20017.html". A
    // context without such a file would lead the user to a page that cannot be shown.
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

TEST(HelpDocument, PagesAreWrappedWithoutBlanksInTheirText) {
  // Lines of hundreds of bytes made lintian take the pages for generated
  // files without their source. A page is wrapped inside comments, so
  // that no blank falls between two Japanese characters.
  const QDir dir(QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help"));
  const QStringList pages = dir.entryList({QStringLiteral("*.html")});
  // A wrong or empty directory would give an empty list, and the loop below would then pass
  // without checking a page.
  ASSERT_FALSE(pages.isEmpty());
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    QFile file(dir.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The limit counts bytes, not characters. A Japanese character usually takes three bytes in
    // UTF-8, so a line of such text holds about 85 of them.
    for (const QByteArray& line : bytes.split('\n'))
      EXPECT_LE(line.size(), 256);
    QTextDocument document;
    // HTML shows a line break within text as a blank. Rendering the page first makes a badly
    // placed break visible as "。 " or "、 ", while a break inside a comment leaves no trace.
    document.setHtml(QString::fromUtf8(bytes));
    const QString text = document.toPlainText();
    for (const QString& glued : {QStringLiteral("。 "), QStringLiteral("、 ")})
      EXPECT_FALSE(text.contains(glued)) << text.toStdString();
  }
}

TEST(HelpWindow, OpensAtTheTopicAndClosesWithQuit) {
  SetHelpDocumentDir(QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help"));
  ShowHelpContext(nullptr, kHelpMainWindow);
  QTextBrowser* browser = HelpBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  // The program's icon, as on every window of the program.
  EXPECT_EQ(HelpWindow()->windowIcon().pixmap(32).toImage(),
            ProgramIcon().pixmap(32).toImage());
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("/20017.html"));
  EXPECT_TRUE(browser->toPlainText().contains("メインウィンドウ"));
  // The window stays open and its browser is reused, so the pointer taken above sees each new
  // topic.
  ShowHelp(nullptr, HelpCommand::HelpOnHelp);
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("/usage.html"));
  ShowHelp(nullptr, HelpCommand::Contents);
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("/contents.html"));
  // This does away with the window rather than hiding it: HelpWindow() gives null afterwards, and
  // `browser` must not be used from here on.
  QuitHelp();
  EXPECT_EQ(HelpWindow(), nullptr);
  SetHelpDocumentDir({});
}

TEST(HelpWindow, SaysSoWhenTheDocumentIsMissing) {
  SetHelpDocumentDir(QStringLiteral("/nonexistent/zorvik-help"));
  ShowHelpContext(nullptr, kHelpMainWindow);
  QTextBrowser* browser = HelpBrowser();
  ASSERT_NE(browser, nullptr);
  // An absent document must not keep the window from opening; the browser shows a message in place
  // of the topic.
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->toPlainText().contains("ヘルプ文書が見つかりません"));
  QuitHelp();
  SetHelpDocumentDir({});
}

// A help document of the test's own: a contents topic that links to a
// long topic 20017 (long enough to scroll).
class OwnHelpDocument {
 public:
  OwnHelpDocument() {
    dir_.Write("contents.html",
               "<html><body><h2>目次</h2><a href=\"20017.html\">main</a>"
               "</body></html>");
    std::string body = "<html><body><h2>長い説明</h2>";
    // 300 short paragraphs are far taller than the window, so Page Down has somewhere to go.
    for (int i = 0; i < 300; ++i) body += "<p>行 " + std::to_string(i) + "</p>";
    dir_.Write("20017.html", body + "</body></html>");
    dir_.Write("usage.html", "<html><body>使い方</body></html>");
    SetHelpDocumentDir(QString::fromStdString(dir_.path()));
  }
  ~OwnHelpDocument() {
    // Members are destroyed after this body, so the window is closed while the temporary pages and
    // the settings directory still exist.
    QuitHelp();
    SetHelpDocumentDir({});
  }
  QString Topic() const {
    // Needs an open help window, as the browser is used without a null check. Dropping the path
    // leaves a name that does not depend on the temporary directory.
    return QFileInfo(HelpBrowser()->source().toLocalFile()).fileName();
  }

 private:
  test::TempDir dir_;
  test::ScopedUserSettingsDir settings_;  // the window's size lands here
};

QAbstractButton* BarButton(int id) {
  // Gives null when the control found is not a button, so tests check a new id before they use it.
  return qobject_cast<QAbstractButton*>(FindControlWidget(HelpWindow(), id));
}

TEST(HelpWindow, ContentsBackAndForwardByButtonsAndKeys) {
  OwnHelpDocument doc;
  ShowHelp(nullptr, HelpCommand::Contents);
  QWidget* window = HelpWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(HelpContextOf(window), kHelpHelpWindow);
  struct Button {
    int id;
    const char* text;
  } buttons[] = {{101, "目次"}, {102, "戻る"}, {103, "進む"}};
  for (const Button& b : buttons) {
    ASSERT_NE(BarButton(b.id), nullptr) << b.id;
    EXPECT_EQ(BarButton(b.id)->text(), b.text);
  }
  // The first topic has no history on either side. After the second, the order is contents, then
  // 20017: back leads to the one and forward to the other.
  EXPECT_FALSE(BarButton(102)->isEnabled());  // nothing read before
  EXPECT_FALSE(BarButton(103)->isEnabled());

  ShowHelpContext(nullptr, kHelpMainWindow);
  EXPECT_EQ(doc.Topic(), "20017.html");
  // click() does nothing on a disabled button, so the state is checked first to tell a dead button
  // from wrong navigation.
  ASSERT_TRUE(BarButton(102)->isEnabled());
  BarButton(102)->click();
  EXPECT_EQ(doc.Topic(), "contents.html");
  ASSERT_TRUE(BarButton(103)->isEnabled());
  BarButton(103)->click();
  EXPECT_EQ(doc.Topic(), "20017.html");
  // The same by keys, wherever the focus is in the window.
  BarButton(101)->setFocus();
  QTest::keyClick(BarButton(101), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(doc.Topic(), "contents.html");
  QTest::keyClick(BarButton(101), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(doc.Topic(), "20017.html");
  BarButton(101)->click();
  EXPECT_EQ(doc.Topic(), "contents.html");
}

TEST(HelpWindow, EscapeAndCtrlWCloseItAndItKeepsItsSize) {
  OwnHelpDocument doc;
  ShowHelp(nullptr, HelpCommand::Contents);
  QWidget* window = HelpWindow();
  window->resize(520, 410);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(HelpBrowser(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  // After Escape the window is hidden but still exists, so the same pointer serves and the size
  // must be unchanged.
  ShowHelp(nullptr, HelpCommand::Contents);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(520, 410));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(HelpBrowser(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  // The next run (a new window) opens at the same size.
  QuitHelp();
  ShowHelp(nullptr, HelpCommand::Contents);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_EQ(HelpWindow()->size(), QSize(520, 410));
}

// Help asked for from a dialog can be read, scrolled and followed while
// the dialog waits: the dialog is modal to its owner only.
TEST(HelpWindow, WorksWhileADialogIsOpen) {
  OwnHelpDocument doc;
  QMainWindow owner;
  owner.setCentralWidget(new QWidget);
  owner.show();
  constexpr ControlTemplate kControls[] = {
      {1, ControlKind::DefPushButton, "OK", 10, 10, 40, 14}};
  const DialogTemplate t{"TESTHELPDLG",     "", 0,        0, 80, 40,
                         kModalDialogStyle, {}, kControls};
  TemplateDialog dialog(t, &owner, kHelpMainWindow);
  // The starting value of -1 would show that the callback never got as far as reading the scroll
  // bar.
  int scrolled = -1;
  QString followed;
  // Run blocks until the dialog ends, so everything that happens meanwhile is queued first. The
  // results go into outer variables and are checked once Run has returned.
  QTimer::singleShot(0, [&] {
    ShowHelpContext(&dialog, kHelpMainWindow);
    QWidget* help = HelpWindow();
    QApplication::processEvents();
    // Input for the QWindow passes Qt's test for windows blocked by a modal dialog. Events sent
    // straight to a widget would skip that test and succeed even if the help window were blocked.
    QWindow* handle = help->windowHandle();
    // Page Down as the window system delivers it to the help window.
    QTest::keyClick(handle, Qt::Key_PageDown);
    QTest::keyClick(handle, Qt::Key_PageDown);
    // Read before the click below, which loads another topic and with it another scroll position.
    scrolled = HelpBrowser()->verticalScrollBar()->value();
    QAbstractButton* contents = BarButton(101);
    // The click goes to the whole window, so the button's centre has to be converted to the
    // window's coordinates.
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier,
                      contents->mapTo(help, contents->rect().center()));
    followed = doc.Topic();
    // Ends the dialog; without it Run would keep waiting.
    dialog.Command(2);
  });
  dialog.Run();
  EXPECT_GT(scrolled, 0);
  EXPECT_EQ(followed, "contents.html");
}

// Gallery: the help window at the contents, at a window's topic and at
// the how-to-use-help topic.
TEST_F(Gallery, HelpWindow) {
  SetHelpDocumentDir(QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help"));
  ShowHelp(nullptr, HelpCommand::Contents);
  // The same window serves all three pictures, so each is saved before the next topic replaces it.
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
