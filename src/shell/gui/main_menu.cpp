/*
 * Turns the popup table of MainMenuData into menus on the bar and ties them to the dispatcher and
 * the status line. A chosen item sends its command id to DispatchCommand. Opening a popup first
 * refreshes the log items; after that, highlighting, hovering over a separator and closing each
 * send a status update to ShowStatus.
 */
#include "shell/gui/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "shell/core/commands.h"
#include "shell/core/menu_data.h"
#include "shell/gui/command_dispatcher.h"
#include "shell/gui/shell_state.h"
#include "shell/gui/status_line.h"
#include "ui-support/gui/dialog_builder.h"

namespace zv::gui {

namespace {

// The length is passed along, so the view needs no terminating null.
QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Recomputed every time a menu opens, so it never goes stale.
void EnableLogItems(QMenuBar* bar, const Settings& settings) {
  const bool present = CaptureLogPresent(settings);
  for (int id : {kCmdExtract, kCmdLogDump}) {
    // Found by object name through the bar's child tree, since each action belongs to a menu and
    // not to the bar; an id with no action is skipped.
    if (auto* action = bar->findChild<QAction*>(ControlName(id)))
      action->setEnabled(present);
  }
}

void ShowMenuStatus(QAction* action) {
  // Separators and submenu titles have no command of their own, so they report id 0 as a popup.
  if (!action || action->isSeparator() || action->menu()) {
    ShowStatus(MenuSelectionStatus(0, kMenuFlagPopup, true));
    return;
  }
  ShowStatus(MenuSelectionStatus(action->data().toInt(), 0, true));
}

// Qt highlights no separator and reports none as hovered; the mouse on
// one empties the status line all the same.
class SeparatorHoverFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) {
      // The cast holds because BuildMainMenu installs this filter on menus alone.
      auto* menu = static_cast<QMenu*>(watched);
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (QAction* action = menu->actionAt(at); action && action->isSeparator())
        ShowStatus(MenuSelectionStatus(0, kMenuFlagSeparator, true));
    }
    // False passes the move on, so the menu still does its own highlighting.
    return false;
  }
};

// A closed menu shows "Ready" once no other popup has taken its place.
void ShowClosedStatus(QMenuBar* bar) {
  // Waits for the event loop, so that a popup opened right after this one closed is already up
  // when asked for. With bar as context, the call is dropped if the bar is destroyed first.
  QTimer::singleShot(0, bar, [] {
    if (!QApplication::activePopupWidget())
      ShowStatus(MenuSelectionStatus(0, kMenuClosedFlags, false));
  });
}

}  // namespace

void BuildMainMenu(QMenuBar* bar, QWidget* receiver, const Settings& settings) {
  // The pointer turns null if the receiver is destroyed, so a later choice never hands the
  // dispatcher a dangling window.
  QPointer<QWidget> target = receiver;
  for (const MenuPopupData& popup : MainMenuData()) {
    QMenu* menu = bar->addMenu(FromUtf8(popup.title));
    for (const MenuItemData& item : popup.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(FromUtf8(item.text));
      action->setObjectName(ControlName(item.id));
      action->setData(item.id);
      QObject::connect(action, &QAction::triggered, bar,
                       [target, item] { DispatchCommand(target, item.id); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, bar, [bar, &settings] {
      EnableLogItems(bar, settings);
      ShowStatus(MenuSelectionStatus(0, kMenuFlagPopup, true));
    });
    QObject::connect(menu, &QMenu::hovered, bar, ShowMenuStatus);
    menu->installEventFilter(new SeparatorHoverFilter(menu));
    QObject::connect(menu, &QMenu::aboutToHide, bar,
                     [bar] { ShowClosedStatus(bar); });
  }
}

}  // namespace zv::gui
