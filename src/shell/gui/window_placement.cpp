#include "shell/gui/window_placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPoint>
#include <QScreen>
#include <QSettings>

#include "shell/gui/shell_window.h"
#include "ui-support/gui/user_settings.h"

namespace zv::gui {

namespace {

constexpr char kPlaceKey[] = "MainWindow/Position";
constexpr char kMaximizedKey[] = "MainWindow/Maximized";

// A corner that lies on some screen, with room for the caption.
bool OnAScreen(const QPoint& corner) {
  return QGuiApplication::screenAt(corner + QPoint(16, 16)) != nullptr;
}

}  // namespace

void ShowMainWindow(ShellWindow& window) {
  window.ensurePolished();
  if (window.layout()) window.layout()->activate();
  if (window.info_panel()) window.frame()->FitTo(window.info_panel());
  const auto settings = OpenUserSettings();
  const QPoint place = settings->value(kPlaceKey).toPoint();
  const bool known = settings->contains(kPlaceKey) && OnAScreen(place);
  if (known) window.move(place);
  window.show();
  // The fit on the first show keeps the corner of the frame it knew
  // then, before the window had a frame.
  if (known) window.move(place);
  // A window closed maximized opens maximized; restored, it is fitted
  // at its place.
  if (settings->value(kMaximizedKey, false).toBool()) window.showMaximized();
}

void RememberMainWindowPlace(const QPoint& restored_place, bool maximized) {
  const auto settings = OpenUserSettings();
  settings->setValue(kPlaceKey, restored_place);
  settings->setValue(kMaximizedKey, maximized);
}

}  // namespace zv::gui
