// The mail export dialog "MSGEXPORT" (command 10082): the format (mbox
// or Maildir), the target (typed, or chosen through the file dialog),
// the progress while it runs and a summary box at the end.
#pragma once

#include "ui-support/gui/dialog_builder.h"

namespace zv::gui {

class ExportDialog : public TemplateDialog {
  Q_OBJECT
 public:
  explicit ExportDialog(QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  void ChooseTarget();
  void Export();
};

// Runs the dialog by the modal convention: 1, 2, or -1 after 4001.
int OpenExportDialog(QWidget* owner);

}  // namespace zv::gui
