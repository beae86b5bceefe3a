#include "shell/gui/shell_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>

#include "shell/gui/info_panel.h"
#include "shell/gui/main_menu.h"
#include "shell/gui/shell_pictures.h"
#include "shell/gui/status_line.h"
#include "shell/gui/toolbar.h"
#include "shell/gui/window_placement.h"
#include "ui-support/gui/app_context.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/panels.h"

namespace zv::gui {

namespace {

WindowId IdOf(const QWidget* w) { return reinterpret_cast<WindowId>(w); }

// The control id in a "ctl<id>" object name, or 0.
int ControlIdOf(const QWidget* w) {
  const QString name = w->objectName();
  if (!name.startsWith(QLatin1String("ctl"))) return 0;
  bool ok = false;
  const int id = name.mid(3).toInt(&ok);
  return ok ? id : 0;
}

}  // namespace

ShellWindow::ShellWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ZORIRURER"));
  setWindowTitle(QStringLiteral("ZORVIK"));
  setWindowIcon(MainWindowIcon());
  SetHelpContext(this, kHelpMainWindow);
  // The children and the help processing need the main window before
  // the panels are made.
  SetMainWindow(this);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildMainMenu(menuBar(), this);
  // Lay the frame out once, so the fit starts from a real client area.
  layout()->activate();
  // The window has the size of its panels and nothing else: no sizing
  // border and no maximize, so the panel and the bars always fill it.
  // Every later fit keeps the frame fixed at the fitted size.
  setFixedSize(size());
  frame_ = new DockingFrame(this, client, 0);

  toolbar_ = OpenToolbar(client);
  status_line_ = OpenStatusLine(client);
  info_panel_ = OpenInfoPanel(client);

  qApp->installEventFilter(this);
}

ShellWindow::~ShellWindow() {
  qApp->removeEventFilter(this);
  QuitHelp();
  if (MainWindow() == this) SetMainWindow(nullptr);
}

void ShellWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The menu bar's height is known only once the window is polished:
  // fit again on the first show.
  if (!fitted_on_show_ && info_panel_) {
    fitted_on_show_ = true;
    frame_->FitTo(info_panel_);
  }
  if (!isMinimized()) restored_place_ = pos();
}

void ShellWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (isVisible() && windowState() == Qt::WindowNoState)
    restored_place_ = pos();
}

void ShellWindow::closeEvent(QCloseEvent* event) {
  MessageBoxRequest box;
  box.caption = "終　了　確　認";
  box.text = "ZORVIK\n　　プログラムを終了します";
  box.buttons = MessageButtons::OkCancel;
  box.icon = MessageIcon::Information;
  if (ShowMessageBox(this, box) != MessageAnswer::Ok) {
    event->ignore();
    return;
  }
  RememberMainWindowPlace(isMinimized() ? restored_place_ : pos());
  QuitHelp();
  event->accept();
  // The program ends with its main window, even while display windows
  // of its own are still open.
  QCoreApplication::quit();
}

// The status line follows the window under the mouse. Statics and
// group boxes are transparent to the mouse, as their panel.
void ShellWindow::OnHover(QWidget* w) {
  while (w && w != this &&
         (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)))
    w = w->parentWidget();
  HoverTarget target;
  if (!w || w == this || w == centralWidget() || w == menuBar() ||
      w->window() != this) {
    target = {IdOf(this), HoverKind::MainWindow, 0};
  } else if (QueryPlacement(w) != 0) {
    target = {IdOf(w), HoverKind::Dialog, 0};
  } else if (const int id = ControlIdOf(w)) {
    target = {IdOf(w), HoverKind::Control, id};
  } else if (w->parentWidget()) {
    OnHover(w->parentWidget());  // an inner part of a control or panel
    return;
  }
  if (const auto update = hover_.Enter(target)) ShowStatus(*update);
}

void ShellWindow::ShowReady() {
  pending_hover_ = nullptr;
  hover_.Reset();
  ShowStatus(MenuSelectionStatus(0, kMenuClosedFlags, false));
}

bool ShellWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The mouse leaving the window, or a box or dialog taking the focus
  // away, ends the hint of the control that was under the mouse: it
  // would otherwise stand until the mouse came back over another one.
  // A menu that opens takes the mouse too; its items give their texts.
  if (watched == this && !QApplication::activePopupWidget() &&
      (type == QEvent::Leave || type == QEvent::WindowDeactivate)) {
    ShowReady();
    return false;
  }
  if (type != QEvent::Enter && type != QEvent::Leave) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  if (type == QEvent::Enter) {
    pending_hover_ = nullptr;
    OnHover(w);
    return false;
  }
  // Leaving a child for its parent sends no Enter to the parent; it is
  // the window under the mouse unless an Enter follows at once.
  pending_hover_ = w->parentWidget();
  QTimer::singleShot(0, this, [this] {
    if (pending_hover_) OnHover(pending_hover_);
    pending_hover_ = nullptr;
  });
  return false;
}

}  // namespace zv::gui
