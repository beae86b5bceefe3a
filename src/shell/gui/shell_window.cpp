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
#include "shell/gui/shell_state.h"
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

ShellWindow::ShellWindow(const Settings& settings)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("ZORIRURER"));
  setWindowTitle(QStringLiteral("ZORVIK"));
  setWindowIcon(MainWindowIcon());
  SetHelpContext(this, kHelpMainWindow);
  // The children and the help processing need the main window before
  // the panels are made.
  SetMainWindow(this);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildMainMenu(menuBar(), this, settings);
  // Lay the frame out once, so the fit starts from a real client area.
  layout()->activate();
  frame_ = new DockingFrame(this, client, 0);

  toolbar_ = OpenToolbar(client, CaptureLogPresent(settings));
  status_line_ = OpenStatusLine(client);
  info_panel_ = OpenInfoPanel(client, CurrentInfoFacts(settings));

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
    // A window that opens maximized was fitted before it showed; fitting
    // it now would take its maximized size away.
    if (!isMaximized()) frame_->FitTo(info_panel_);
  }
  if (windowState() == Qt::WindowNoState) KeepRestoredPlace();
}

void ShellWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  HoldFittedSize();
}

void ShellWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Restored, the window stands where it stood before it was maximized,
  // also where the window manager gives back another place (or, for a
  // window that opened maximized, never saw it at its place).
  if ((change->oldState() & Qt::WindowMaximized) &&
      windowState() == Qt::WindowNoState && isVisible()) {
    restore_moves_ = 2;
    QTimer::singleShot(0, this, [this] { ReturnToRestoredPlace(); });
  }
  HoldFittedSize();
}

// Placed by its client area, whose corner does not hang on the frame's
// margins: they come back with the restore, later than the move. A
// window that opened maximized knows only the corner of its frame.
void ShellWindow::ReturnToRestoredPlace() {
  if (restore_moves_ == 0 || windowState() != Qt::WindowNoState) return;
  const bool there = restored_corner_
                         ? geometry().topLeft() == *restored_corner_
                         : pos() == restored_place_;
  if (there) {
    restore_moves_ = 0;
    return;
  }
  --restore_moves_;
  if (restored_corner_)
    setGeometry(QRect(*restored_corner_, size()));
  else
    move(restored_place_);
}

// The window has no sizing border: maximized it takes the screen and
// the bars and the panel stretch with it (the docking frame lays them
// out); otherwise it keeps the size fitted round its panels, and a size
// asked by a drag or a program is given back at once.
void ShellWindow::HoldFittedSize() {
  if (!isVisible() || windowState() != Qt::WindowNoState) return;
  const QSize fitted = minimumSize();
  if (fitted.isEmpty() || size() == fitted) return;
  // Not from inside the resize: the window manager's answer to the
  // last configure may still be on its way.
  QTimer::singleShot(0, this, [this] {
    if (windowState() == Qt::WindowNoState && size() != minimumSize())
      resize(minimumSize());
  });
}

void ShellWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!isVisible() || windowState() != Qt::WindowNoState) return;
  if (restore_moves_ > 0) {
    ReturnToRestoredPlace();
    return;
  }
  KeepRestoredPlace();
}

void ShellWindow::KeepRestoredPlace() {
  restored_place_ = pos();
  // The client area's corner counts once the window manager has put a
  // frame round it; before, it is only the frame's corner.
  if (frameGeometry().topLeft() != geometry().topLeft())
    restored_corner_ = geometry().topLeft();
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
  RememberMainWindowPlace(
      windowState() == Qt::WindowNoState ? pos() : restored_place_,
      isMaximized());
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
