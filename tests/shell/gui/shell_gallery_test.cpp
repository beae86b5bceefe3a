// Gallery pictures of the main window: with and without a capture log,
// each menu open with its first item highlighted, the toolbar's button
// states. Written only under make gallery.
#include <QAbstractButton>
#include <QPainter>

#include "shell/core/commands.h"
#include "shell_fixture.h"
#include "support/gui/gallery.h"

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
  Start(true);
  SaveGalleryShot(&window(), "main-window-log-present");
  SaveGalleryShot(window().toolbar(), "toolbar-log-present");
  auto* exit_button =
      qobject_cast<QAbstractButton*>(Control(window().toolbar(), kCmdExit));
  ASSERT_NE(exit_button, nullptr);
  exit_button->setDown(true);
  SaveGalleryShot(window().toolbar(), "toolbar-exit-pressed");
  exit_button->setDown(false);
}

TEST_F(GalleryShell, MainWindowWithoutLog) {
  Start(false);
  SaveGalleryShot(&window(), "main-window-log-absent");
  SaveGalleryShot(window().toolbar(), "toolbar-log-absent");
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

}  // namespace
}  // namespace zv::test
