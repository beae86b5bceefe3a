// The status line "BOTTOMTOOLBAR": a bar docked at the bottom of the
// main window with one text field (10004), and the status texts that go
// to the current window of the status window stack.
#pragma once

#include "shell/core/status_rules.h"
#include "ui-support/gui/panels.h"

class QWidget;

namespace zv::gui {

class StatusLinePanel : public DialogPanel {
  Q_OBJECT
 public:
  StatusLinePanel();
  ~StatusLinePanel() override;

 protected:
  void OnInit() override;
};

// Creates the status line in `frame` (null and message 4001 on failure).
StatusLinePanel* OpenStatusLine(QWidget* frame);

// The stack of windows that can receive status texts (widgets).
bool PushStatusWindow(QWidget* w);
void RemoveStatusWindow(QWidget* w);
QWidget* CurrentStatusWindow();

// Sets the text of `update` on the current status window, if any.
void ShowStatus(const StatusUpdate& update);

}  // namespace zv::gui
