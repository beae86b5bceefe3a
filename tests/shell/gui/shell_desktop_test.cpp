// The main window on a current desktop: its fitted size unless maximized,
// tips on the toolbar, long paths cut in the middle, focus on the
// owner-drawn buttons, and the place it was closed at.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

#include "shell/core/commands.h"
#include "shell/gui/info_panel.h"
#include "shell/gui/toolbar.h"
#include "shell/gui/window_placement.h"
#include "shell_fixture.h"
#include "support/gui/user_settings_dir.h"
#include "ui-support/gui/dialog_builder.h"

namespace zv::test {
namespace {

using gui::DuToPx;

class ShellDesktopTest : public ShellTest {
 protected:
  // Confirms the close box and closes the main window.
  void CloseWindow() {
    answers = {MessageAnswer::Ok};
    window().close();
    QApplication::processEvents();
  }
  // A second start of the program on the same folders.
  void Restart() {
    shell.reset();
    QApplication::processEvents();
    shell = std::make_unique<gui::Shell>(settings);
    gui::ShowMainWindow(window());
    QApplication::processEvents();
  }
  ScopedUserSettingsDir user_config;  // the window places land here
};

TEST_F(ShellDesktopTest, RefusesEverySizeButTheFitUnlessMaximized) {
  Start(true);
  const QSize fitted = window().size();
  const QSize client = window().centralWidget()->size();
  // No sizing border, but a maximize box: never smaller than the fit,
  // and a larger size is given back while the window is not maximized.
  EXPECT_EQ(window().minimumSize(), fitted);
  EXPECT_TRUE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
  for (const QSize asked : {QSize(402, 177), QSize(900, 600),
                            fitted + QSize(1, 0), fitted + QSize(0, 1)}) {
    window().resize(asked);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(window().size(), fitted)
        << asked.width() << "x" << asked.height();
    EXPECT_FALSE(window().isMaximized());
  }
  // The panel and the bars fill the client area; the help button stays
  // at the right end of the toolbar.
  EXPECT_EQ(window().centralWidget()->size(), client);
  EXPECT_EQ(window().toolbar()->width(), client.width());
  EXPECT_EQ(window().info_panel()->geometry().bottom() + 1,
            window().status_line()->y());
  EXPECT_EQ(window().status_line()->geometry().bottom() + 1, client.height());
  const QWidget* help = Control(window().toolbar(), kCmdHelpContents);
  EXPECT_LT(client.width() - help->geometry().right(), DuToPx(6));
}

TEST_F(ShellDesktopTest, ToolbarButtonsTipTheirStatusTexts) {
  Start(true);
  const std::pair<int, const char*> tips[] = {
      {kCmdSelectLog, "ログファイルの任意指定"},
      {kCmdExtract, "ログファイルからのメッセージの抽出"},
      {kCmdLogDump, "指定されたログファイルのダンプ表示"},
      {kCmdExtractedList, "抽出したメッセージを表示"},
      {kCmdAccumulatedList, "累積ログの表示"},
      {kCmdExit, "プログラムの終了"},
      {kCmdHelpContents, "ヘルプの目次を表示"},
  };
  for (const auto& [id, tip] : tips)
    EXPECT_EQ(Control(window().toolbar(), id)->toolTip(), tip) << id;
}

// The text a tip shows.
QString TipText(const QWidget* w) {
  return QTextDocumentFragment::fromHtml(w->toolTip()).toPlainText();
}

TEST_F(ShellDesktopTest, LongPathsAreCutInTheMiddleAndTippedWhole) {
  Start(true);
  gui::InfoPanel* panel = window().info_panel();
  const QString longest = "/home/user/" +
                          QString("とても長いフォルダ名/").repeated(6) +
                          "KZ950612.LOG";
  panel->SetField(10000, longest);
  auto* field = qobject_cast<QLabel*>(Control(panel, 10000));
  const QString shown = panel->ShownField(10000);
  EXPECT_NE(shown, longest);
  EXPECT_TRUE(shown.startsWith("/home/user/")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("KZ950612.LOG")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026)));
  EXPECT_LE(field->fontMetrics().horizontalAdvance(shown),
            field->contentsRect().width());
  EXPECT_EQ(TipText(field), longest);
  EXPECT_EQ(panel->Field(10000), longest);
  // A path that fits is shown whole; the dates are never cut.
  panel->SetField(10001, "/tmp/zv");
  EXPECT_EQ(panel->ShownField(10001), "/tmp/zv");
  EXPECT_EQ(TipText(Control(panel, 10001)), "/tmp/zv");
  // A name is never markup.
  panel->SetField(10001, "/tmp/<b>&amp;");
  EXPECT_EQ(TipText(Control(panel, 10001)), "/tmp/<b>&amp;");
  EXPECT_EQ(panel->ShownField(10003), "06/12/95");
}

TEST_F(ShellDesktopTest, FocusIsDrawnOnTheOwnerDrawnButtons) {
  Start(true);
  for (QWidget* button : {Control(window().toolbar(), kCmdSelectLog),
                          Control(window().info_panel(), 119)}) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    window().info_panel()->setFocus();
    const QImage without = button->grab().toImage();
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QImage with = button->grab().toImage();
    EXPECT_NE(with, without) << button->objectName().toStdString();
  }
}

TEST_F(ShellDesktopTest, OpensWhereItWasLastClosedNeverInTheSettingsFile) {
  Start(true);
  const std::string ini = dir.Read("ZVFILE.INI");
  window().move(120, 90);
  QApplication::processEvents();
  CloseWindow();
  EXPECT_EQ(dir.Read("ZVFILE.INI"), ini);
  Restart();
  EXPECT_EQ(window().pos(), QPoint(120, 90));
  EXPECT_FALSE(window().isMaximized());

  // Closed maximized: opens maximized, and restores to its fitted size
  // at the place it had before it was maximized.
  window().showMaximized();
  QApplication::processEvents();
  CloseWindow();
  Restart();
  EXPECT_TRUE(window().isMaximized());
  EXPECT_EQ(window().toolbar()->width(), window().centralWidget()->width());
  window().showNormal();
  QApplication::processEvents();
  EXPECT_EQ(window().pos(), QPoint(120, 90));
  EXPECT_EQ(window().size(), window().minimumSize());
  CloseWindow();
  Restart();
  EXPECT_FALSE(window().isMaximized());
  EXPECT_EQ(dir.Read("ZVFILE.INI"), ini);

  // A place on no screen any more is not used.
  window().move(-5000, -5000);
  QApplication::processEvents();
  CloseWindow();
  Restart();
  EXPECT_NE(window().pos(), QPoint(-5000, -5000));
  EXPECT_NE(QGuiApplication::screenAt(window().pos() + QPoint(16, 16)),
            nullptr);
}

}  // namespace
}  // namespace zv::test
