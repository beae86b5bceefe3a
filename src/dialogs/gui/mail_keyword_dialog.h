// The mail keyword dialog "SETMALKEY": the one entry of the mail set.
// It shows the stored entry 1, or the defaults while the mail count is
// not above 0 (or entry 1 is missing); "設定" stores the set as that one
// entry (section "Mail" replaced, count 1) and sets the in-memory count.
#pragma once

#include "ui-support/gui/dialog_builder.h"

class QWidget;

namespace zv {
struct Settings;
}

namespace zv::gui {

// Runs the dialog on the caller's settings record: 1 after "設定", 2
// after "取消", -1 when it cannot be made.
int OpenMailKeywordDialog(QWidget* owner, Settings& settings);

class MailKeywordDialog : public TemplateDialog {
  Q_OBJECT
 public:
  MailKeywordDialog(Settings& settings, QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  bool Store();

  Settings& settings_;
};

}  // namespace zv::gui
