// The base date dialog "SETTINGDATE": year, month and day of the base
// date, which chooses the month of the accumulated-message list. "変更"
// sets it and shows it in information field 10003 at once; "既定値"
// puts the system date back into the fields; "取消" keeps it.
#pragma once

#include <string_view>

#include "ui-support/gui/dialog_builder.h"

class QWidget;

namespace zv {
class UserInterface;
struct Settings;
}  // namespace zv

namespace zv::gui {

// Runs the dialog on the caller's settings record, the new date shown
// through `ui`: 1 after "変更", 2 after "取消", -1 when it cannot be made.
int OpenBaseDateDialog(QWidget* owner, Settings& settings, UserInterface& ui);

class BaseDateDialog : public TemplateDialog {
  Q_OBJECT
 public:
  BaseDateDialog(Settings& settings, UserInterface& ui, QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  void Fill(std::string_view date_text);
  bool Change();

  Settings& settings_;
  UserInterface& ui_;
};

}  // namespace zv::gui
