// Opening a display window: its place when restored, then maximized,
// and the report when the platform cannot make it.
#include "viewing/gui/display_window.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/sjis_codec.h"
#include "ui-support/gui/string_message.h"
#include "ui-support/gui/window_manager.h"

namespace zv::gui {

namespace {

// The client area of a top-level window: below the menu bar of a main
// window, the whole of a dialog.
const QWidget* ClientArea(const QWidget* top) {
  if (const auto* main = qobject_cast<const QMainWindow*>(top))
    if (main->centralWidget() != nullptr) return main->centralWidget();
  return top;
}

}  // namespace

QRect DisplayWindowNormalPlace(const QWidget* top, const QRect& available) {
  const double scale = DialogUnitPixels(top) / 2.0;
  const QSize size(static_cast<int>(std::lround(300 * scale)),
                   static_cast<int>(std::lround(230 * scale)));
  const QPoint corner = top ? ClientArea(top)->mapToGlobal(QPoint(10, 10))
                            : available.topLeft() + QPoint(10, 10);
  const int x = std::max(
      available.left(),
      std::min(corner.x(), available.x() + available.width() - size.width()));
  const int y = std::max(
      available.top(),
      std::min(corner.y(), available.y() + available.height() - size.height()));
  return QRect(QPoint(x, y), size);
}

bool WindowCreation::Made(QWidget& window) const {
  (void)window.winId();
  return window.windowHandle() != nullptr &&
         window.windowHandle()->handle() != nullptr;
}

DisplayWindow* OpenDisplayWindow(DisplayKind kind, QWidget* owner,
                                 const std::string& display_file,
                                 const WindowCreation* creation) {
  static const WindowCreation platform;
  QWidget* top = owner ? owner->window() : nullptr;
  auto* window = new DisplayWindow(kind, FsToQString(display_file), top);
  QScreen* screen = top ? top->screen() : QGuiApplication::primaryScreen();
  const QRect available =
      screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
  // The normal place first, then maximized: restoring gives that place
  // with the caption on the screen.
  const QRect place = DisplayWindowNormalPlace(top, available);
  window->resize(place.size());
  window->move(place.topLeft());
  // The platform window is made here, so that a failure is reported
  // instead of leaving a window that never shows.
  if (!(creation ? creation : &platform)->Made(*window)) {
    const QString caption = window->windowTitle();
    delete window;
    ReportCannotCreateWindow(caption.toStdString());
    return nullptr;
  }
  ShowMaximizedWindow(window, WindowManagerMaximizes());
  window->activateWindow();
  // Paint at once: the first paint sets H and P for the scroll rules.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  window->view()->repaint();
  return window;
}

DisplayWindow* OpenMessageDisplay(QWidget* owner,
                                  const std::string& display_file,
                                  const WindowCreation* creation) {
  return OpenDisplayWindow(DisplayKind::Message, owner, display_file, creation);
}

DisplayWindow* OpenMessageDisplayFinding(QWidget* owner,
                                         const std::string& display_file,
                                         const QString& word) {
  DisplayWindow* window = OpenMessageDisplay(owner, display_file);
  if (window != nullptr) window->FindWord(word);
  return window;
}

}  // namespace zv::gui
