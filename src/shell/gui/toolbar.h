// The toolbar "TOPTOOLBAR": seven 3-D picture buttons docked at the top
// of the main window, each running the command of its id. The log-dump
// and extraction buttons follow the capture-log-present flag.
#pragma once

#include "ui-support/gui/panels.h"

namespace zv::gui {

class ToolbarPanel : public DialogPanel {
  Q_OBJECT
 public:
  ToolbarPanel();

  // Buttons 10062 and 10058 together.
  void SetLogButtonsEnabled(bool enabled);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;
};

// Creates the toolbar in `frame` (null and message 4001 on failure).
ToolbarPanel* OpenToolbar(QWidget* frame);

}  // namespace zv::gui
