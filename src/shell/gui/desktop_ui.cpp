#include "shell/gui/desktop_ui.h"

#include <QApplication>
#include <QCursor>

#include "shell/gui/info_panel.h"
#include "shell/gui/toolbar.h"
#include "ui-support/gui/app_context.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

void DesktopUi::Attach(ToolbarPanel* toolbar, InfoPanel* panel) {
  toolbar_ = toolbar;
  panel_ = panel;
}

QWidget* MessageBoxOwner() {
  // A window that has just closed (a progress dialog) can still be the
  // active window until the window manager moves the focus on: a box
  // owned by it would open without the keyboard.
  for (QWidget* w :
       {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (w != nullptr && w->isVisible()) return w;
  return MainWindow();
}

MessageAnswer DesktopUi::ShowMessage(const MessageBoxRequest& request) {
  return ShowMessageBox(MessageBoxOwner(), request);
}

void DesktopUi::SetWaitCursor(bool on) {
  if (on) {
    ++wait_depth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (wait_depth_ > 0) {
    --wait_depth_;
    QApplication::restoreOverrideCursor();
  }
}

void DesktopUi::EnableLogCommands(bool enabled) {
  if (toolbar_) toolbar_->SetLogButtonsEnabled(enabled);
}

void DesktopUi::SetInfoField(InfoField field, std::string_view text) {
  if (panel_) panel_->SetField(InfoFieldControl(field), FsToQString(text));
}

}  // namespace zv::gui
