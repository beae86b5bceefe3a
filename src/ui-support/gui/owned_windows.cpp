/*
 * Applies the ownership rules with two event filters. MakeOwnedDialog sets one dialog's modality
 * and buttons and gives it a NeverMinimized filter; InstallOwnedWindowRule puts one filter on the
 * application for the other owned windows. Both filters return false, so Qt still handles each
 * event as usual.
 */
#include "ui-support/gui/owned_windows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace zv::gui {

namespace {

void Unminimize(QWidget* w) {
  if (w == nullptr || !w->isMinimized()) return;
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->show();
}

// Brings a minimized dialog back, with every window above it in the
// owner chain.
class NeverMinimized : public QObject {
 public:
  explicit NeverMinimized(QDialog* dialog) : QObject(dialog) {
    setObjectName(kName);
  }
  static constexpr char kName[] = "zvNeverMinimized";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isMinimized()) return false;
    QPointer<QDialog> alive(dialog);
    // Waits until the state change has been handled. The dialog may be gone by then, hence the
    // guarded pointer.
    QTimer::singleShot(0, this, [alive] {
      if (!alive) return;
      for (QWidget* w = alive->parentWidget(); w != nullptr;
           w = w->parentWidget()) {
        // Jumps from a parent inside a window to the window itself; the loop then goes on to that
        // window's owner.
        w = w->window();
        Unminimize(w);
      }
      Unminimize(alive);
      alive->raise();
      alive->activateWindow();
    });
    return false;
  }
};

// Owned top-level windows that are not dialogs leave their owner's
// window chain when they are shown (the transient parent is what
// window-modal blocking follows).
class OwnedWindowRule : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Compares the exact window type, so dialogs, popups and tool windows keep their transient
    // parent.
    if (w->isWindow() && w->windowType() == Qt::Window &&
        w->parentWidget() != nullptr && w->windowHandle() != nullptr)
      w->windowHandle()->setTransientParent(nullptr);
    return false;
  }
};

}  // namespace

void MakeOwnedDialog(QDialog& dialog) {
  dialog.setWindowModality(dialog.parentWidget() != nullptr
                               ? Qt::WindowModal
                               : Qt::ApplicationModal);
  // Changing the flags hides a dialog that is already on screen, so this must run before it is
  // shown.
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowMinMaxButtonsHint);
  // The filter is a named child of the dialog, so a second call finds it and adds no other.
  if (dialog.findChild<QObject*>(NeverMinimized::kName,
                                 Qt::FindDirectChildrenOnly) != nullptr)
    return;
  dialog.installEventFilter(new NeverMinimized(&dialog));
}

void InstallOwnedWindowRule(QApplication& app) {
  static OwnedWindowRule* rule = nullptr;
  if (rule != nullptr) return;
  rule = new OwnedWindowRule(&app);
  app.installEventFilter(rule);
}

}  // namespace zv::gui
