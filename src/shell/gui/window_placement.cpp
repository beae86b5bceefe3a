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
}

void RememberMainWindowPlace(const QPoint& place) {
  const auto settings = OpenUserSettings();
  settings->setValue(kPlaceKey, place);
  // Written by earlier versions, whose window could be maximized.
  settings->remove(QStringLiteral("MainWindow/Maximized"));
}

}  // namespace zv::gui
