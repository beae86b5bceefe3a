// The mail export dialog "MSGEXPORT" (command 10082): the format (mbox
// or Maildir), the target (typed, or chosen through the file dialog),
// the progress while it runs and a summary box at the end.
#pragma once

#include "ui-support/gui/dialog_builder.h"

namespace zv {
class UserInterface;
struct Settings;
}  // namespace zv

namespace zv::gui {

// `settings` and `ui`: the shell's (they outlive the dialog).

class ExportDialog : public TemplateDialog {
  Q_OBJECT
 public:
  ExportDialog(QWidget* owner, const Settings& settings, UserInterface& ui);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  void ChooseTarget();
  void Export();

  const Settings& settings_;
  UserInterface& ui_;
};

// Runs the dialog by the modal convention: 1, 2, or -1 after 4001.
int OpenExportDialog(QWidget* owner, const Settings& settings,
                     UserInterface& ui);

}  // namespace zv::gui
