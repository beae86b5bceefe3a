// The desktop's UserInterface: message boxes owned by the active window,
// the wait cursor, the toolbar's log buttons and the information panel's
// fields of the main window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/core/user_interface.h"

namespace zv::gui {

class InfoPanel;
class ToolbarPanel;

// The owner of a box: the window whose command asked (a modal dialog if
// one runs, else the active window) while it is shown, else the main
// window.
QWidget* MessageBoxOwner();

class DesktopUi : public UserInterface {
 public:
  void Attach(ToolbarPanel* toolbar, InfoPanel* panel);

  MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
  void SetWaitCursor(bool on) override;
  void EnableLogCommands(bool enabled) override;
  void SetInfoField(InfoField field, std::string_view text) override;

 private:
  QPointer<ToolbarPanel> toolbar_;
  QPointer<InfoPanel> panel_;
  int wait_depth_ = 0;
};

}  // namespace zv::gui
