// The toolbar "TOPTOOLBAR": seven 3-D picture buttons docked at the top
// of the main window, each running the command of its id. The log-dump
// and extraction buttons follow the capture-log-present flag.
#pragma once

#include "ui-support/gui/panels.h"

namespace zv::gui {

class ToolbarPanel : public DialogPanel {
  Q_OBJECT
 public:
  // Opens with buttons 10062 and 10058 enabled when `log_present`.
  explicit ToolbarPanel(bool log_present);

  // Buttons 10062 and 10058 together.
  void SetLogButtonsEnabled(bool enabled);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  bool log_present_;
};

// Creates the toolbar in `frame` (null and message 4001 on failure).
ToolbarPanel* OpenToolbar(QWidget* frame, bool log_present);

}  // namespace zv::gui
