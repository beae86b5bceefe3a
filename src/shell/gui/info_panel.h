// The information panel "ZORVIKCLIENT": the body of the main window,
// showing the selected capture log, the accumulation directory, the
// system date and the base date, the version line and five fish buttons.
#pragma once

#include <string_view>

#include "foundation/core/user_interface.h"
#include "shell/gui/shell_state.h"
#include "ui-support/gui/panels.h"

namespace zv::gui {

// The panel's control that shows each information field.
constexpr int InfoFieldControl(InfoField field) {
  switch (field) {
    case InfoField::CaptureLog:
      return 10000;
    case InfoField::AccumulationDir:
      return 10001;
    case InfoField::SystemDate:
      return 10002;
    case InfoField::BaseDate:
      return 10003;
  }
  return 0;
}

class InfoPanel : public DialogPanel {
  Q_OBJECT
 public:
  // Shows `facts` when it opens.
  explicit InfoPanel(InfoFacts facts);

  // Field 10000 to 10003. The dates are shown as they are; a path that
  // is wider than its field is shown cut in the middle ("…"), whole in
  // the field's tip.
  void SetField(int id, const QString& text);
  QString Field(int id) const;       // the whole text
  QString ShownField(int id) const;  // what the field shows

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  InfoFacts facts_;
};

// Creates the panel in `frame` (null and message 4001 on failure); the
// frame is fitted round it.
InfoPanel* OpenInfoPanel(QWidget* frame, InfoFacts facts);

}  // namespace zv::gui
