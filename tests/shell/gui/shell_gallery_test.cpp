// Gallery pictures of the main window: with and without a capture log,
// each menu open with its first item highlighted, the toolbar's button
// states. Written only under make gallery.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <QTextBrowser>

#include "extraction/core/run_guard.h"
#include "extraction/core/scan_journal.h"
#include "shell/core/commands.h"
#include "shell/gui/info_panel.h"
#include "shell_fixture.h"
#include "support/core/child_process.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/app_context.h"

namespace zv::test {
namespace {

class GalleryShell : public ShellTest {
 protected:
  // The window with an open menu drawn over it where it pops up.
  void SaveMenuShot(QMenu* menu, const char* name) {
    QMenuBar* bar = window().menuBar();
    const QPoint at = bar->mapTo(
        &window(), bar->actionGeometry(menu->menuAction()).bottomLeft());
    menu->popup(window().mapToGlobal(at));
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty()) {
      menu->setActiveAction(actions.first());
      Q_EMIT menu->hovered(actions.first());
    }
    QApplication::processEvents();
    const QPixmap base = window().grab();
    const QPixmap popup = menu->grab();
    QPixmap canvas(base.width(),
                   std::max(base.height(), at.y() + popup.height()));
    canvas.fill(Qt::white);
    {
      QPainter p(&canvas);
      p.drawPixmap(0, 0, base);
      p.drawPixmap(at, popup);
    }
    menu->hide();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("ZORVIK_GALLERY_DIR");
    if (!dir.isEmpty())
      canvas.save(QDir(dir).filePath(QString::fromUtf8(name) + ".png"));
  }
};

TEST_F(GalleryShell, MainWindowWithLog) {
  ZV_GALLERY_ONLY();
  Start(true);
  SaveGalleryShot(&window(), "main-window-log-present");
  SaveGalleryShot(window().toolbar(), "toolbar-log-present");
  auto* exit_button =
      qobject_cast<QAbstractButton*>(Control(window().toolbar(), kCmdExit));
  ASSERT_NE(exit_button, nullptr);
  exit_button->setDown(true);
  SaveGalleryShot(window().toolbar(), "toolbar-exit-pressed");
  exit_button->setDown(false);
  // Maximized: the bars across the screen, the panel between them.
  window().showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(window().isMaximized());
  SaveGalleryShot(&window(), "main-window-maximized");
}

TEST_F(GalleryShell, MainWindowWithoutLog) {
  ZV_GALLERY_ONLY();
  Start(false);
  SaveGalleryShot(&window(), "main-window-log-absent");
  SaveGalleryShot(window().toolbar(), "toolbar-log-absent");
}

// A path too long for its field, cut in the middle, the tip that shows
// it whole, and the focus frame on a toolbar and a fish button.
TEST_F(GalleryShell, CutPathTipsAndFocus) {
  ZV_GALLERY_ONLY();
  Start(true);
  gui::InfoPanel* panel = window().info_panel();
  panel->SetField(10000, "/home/user/" +
                             QString("とても長いフォルダ名/").repeated(5) +
                             "KZ950612.LOG");
  QWidget* open = Control(window().toolbar(), kCmdSelectLog);
  open->setFocus();
  SaveGalleryShot(&window(), "main-window-cut-path-focus");
  Control(panel, 121)->setFocus();
  SaveGalleryShot(panel, "info-panel-fish-focus");
  for (QWidget* tipped : {open, Control(panel, 10000)}) {
    QToolTip::showText(tipped->mapToGlobal(tipped->rect().bottomLeft()),
                       tipped->toolTip(), tipped);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible())
        SaveGalleryShot(w, tipped == open ? "tooltip-toolbar-button"
                                          : "tooltip-capture-log-path");
    QToolTip::hideText();
  }
}

TEST_F(GalleryShell, EachMenuOpen) {
  Start(false);
  const char* names[] = {"menu-file", "menu-edit", "menu-view", "menu-options",
                         "menu-help"};
  int i = 0;
  for (QAction* top : window().menuBar()->actions()) {
    ASSERT_NE(top->menu(), nullptr);
    SaveMenuShot(top->menu(), names[i++]);
  }
  EXPECT_EQ(i, 5);
}

// The dialog that `open` runs modally, saved (once `ready`, when given)
// and then cancelled.
void SaveModalShot(const std::function<void()>& open, const char* name,
                   const std::function<bool(QWidget*)>& ready = {}) {
  bool saved = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // A picture only: it is taken filled or not.
      if (ready) (void)QTest::qWaitFor([&] { return ready(modal); }, 5000);
      saved = SaveGalleryShot(modal, name);
      modal->close();
    }
  });
  open();
  QApplication::processEvents();
  if (!qEnvironmentVariable("ZORVIK_GALLERY_DIR").isEmpty()) {
    EXPECT_TRUE(saved) << name;
  }
}

// The real boxes and Qt's file dialog, as the user meets them.
TEST_F(GalleryShell, BoxesAndTheLogFileDialog) {
  Start(true);
  gui::SetMessageBoxHook({});
  gui::SetFileDialogHook({});
  SaveModalShot([&] { window().close(); }, "box-exit-confirmation");
  EXPECT_TRUE(window().isVisible());  // the box was cancelled
  SaveModalShot([&] { MenuAction(kCmdExtract)->trigger(); },
                "box-extraction-start");
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  // Qt's file list fills from a thread of its own.
  SaveModalShot(
      [&] { MenuAction(kCmdSelectLog)->trigger(); },
      "dialog-select-capture-log",
      [](QWidget* dialog) {
        auto* list = dialog->findChild<QTreeView*>("treeView");
        if (!list || !list->model() ||
            list->model()->rowCount(list->rootIndex()) == 0)
          return false;
        // ... and its columns are fitted to what they show.
        for (int c = 0; c < 4; ++c)
          if (list->columnWidth(c) <
              static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))
            return false;
        return true;
      });
}

// The boxes of a second run and of a run put back after a kill.
TEST_F(GalleryShell, BoxesOfABusyAndAnInterruptedRun) {
  Start(true);
  gui::SetMessageBoxHook({});
  {
    const OtherLockHolder other(dir.path());
    ASSERT_TRUE(other.held());
    SaveModalShot([&] { MenuAction(kCmdExtract)->trigger(); },
                  "box-extraction-busy");
  }
  dir.Write("OTH09506.ADD", "stored\r\n#12 cut off");
  {
    ScanJournal killed;  // left behind, as by a killed scan
    ASSERT_TRUE(killed.Begin(dir.path(), dir.File("OTH09506.ADD"), 8,
                             settings.system_date));
  }
  SaveModalShot([&] { RestoreInterruptedScans(settings, shell->ui()); },
                "box-interrupted-run-restored");
  EXPECT_EQ(dir.Read("OTH09506.ADD"), "stored\r\n");
  // A journal written by hand: left, with what to do about it.
  dir.Write("SCAN.JNL", "ZORVIK SCAN JOURNAL 1\n0\n" + dir.File("VICTIM"));
  SaveModalShot([&] { RestoreInterruptedScans(settings, shell->ui()); },
                "box-interrupted-run-journal-not-used");
  EXPECT_TRUE(dir.Exists("SCAN.JNL"));
}

TEST_F(GalleryShell, HelpWindow) {
  ZV_GALLERY_ONLY();
  Start(true);
  gui::SetHelpHook({});
  gui::SetHelpDocumentDir(
      QStringLiteral(ZORVIK_SOURCE_DIR "/src/resources/help"));
  gui::ShowHelp(&window(), gui::HelpCommand::Contents);
  SaveGalleryShot(gui::HelpWindow(), "help-window-contents");
  gui::ShowHelpContext(&window(), gui::kHelpMainWindow);
  SaveGalleryShot(gui::HelpWindow(), "help-window-main-window");
  gui::HelpBrowser()->backward();  // "進む" now leads on
  SaveGalleryShot(gui::HelpWindow(), "help-window-after-back");
  gui::QuitHelp();
  gui::SetHelpDocumentDir({});
}

}  // namespace
}  // namespace zv::test
