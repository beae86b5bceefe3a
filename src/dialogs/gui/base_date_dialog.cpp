/*
 * Splits a date text into three fields and, on button 1, joins them again into one date text for
 * the settings record and the information panel. OnInit and the defaults button both go through
 * Fill, while Change alone writes the record, so leaving by button 2 has nothing to undo. The
 * change is made in the record in memory; no file is written here.
 */
#include "dialogs/gui/base_date_dialog.h"

#include <QLineEdit>

#include "dialogs/core/date_fields.h"
#include "dialogs/core/settings_templates.h"
#include "dialogs/gui/limited_edit.h"
#include "foundation/core/user_interface.h"
#include "settings/core/settings.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {

namespace {
constexpr int kYearField = 10007;
constexpr int kMonthField = 10008;
constexpr int kDayField = 10076;
constexpr int kDefaultsButton = 10006;
constexpr int kHelpButton = 10005;
constexpr int kFishButton = 107;
}  // namespace

int OpenBaseDateDialog(QWidget* owner, Settings& settings, UserInterface& ui) {
  BaseDateDialog dialog(settings, ui, owner);
  return dialog.Run();
}

BaseDateDialog::BaseDateDialog(Settings& settings, UserInterface& ui,
                               QWidget* owner)
    : TemplateDialog(BaseDateTemplate(), owner, kHelpSettingDateDlg),
      settings_(settings),
      ui_(ui) {}

void BaseDateDialog::OnInit() {
  for (int id : {kYearField, kMonthField, kDayField}) {
    if (auto* edit = ControlAs<QLineEdit>(id)) {
      DropWidthRule(edit);
      // Set before Fill, since QLineEdit cuts text given to setText at this length as well as
      // typed text.
      edit->setMaxLength(2);
    }
  }
  SetButtonIcon(this, kFishButton, FishIconName(FishKind::Yamame));
  Fill(settings_.base_date);
}

void BaseDateDialog::Fill(std::string_view date_text) {
  const DateFields f = SplitDateFields(date_text);
  ControlAs<QLineEdit>(kYearField)->setText(QString::fromStdString(f.year));
  ControlAs<QLineEdit>(kMonthField)->setText(QString::fromStdString(f.month));
  ControlAs<QLineEdit>(kDayField)->setText(QString::fromStdString(f.day));
}

bool BaseDateDialog::Change() {
  auto field = [this](int id) {
    return ControlAs<QLineEdit>(id)->text().toStdString();
  };
  // When no date can be made of the fields, the record keeps its old date and the user can correct
  // the input.
  const auto date =
      MakeDateText({field(kYearField), field(kMonthField), field(kDayField)});
  if (!date) {
    ShowInputError(this, kDateFieldsError);
    return false;
  }
  settings_.base_date = *date;
  ui_.SetInfoField(InfoField::BaseDate, *date);
  return true;
}

bool BaseDateDialog::OnCommand(int id) {
  switch (id) {
    case 1:
      // Unhandled, the command ends the dialog with 1; refused input
      // keeps it open.
      return !Change();
    // This changes the fields alone; the system date reaches the record when button 1 is pressed.
    case kDefaultsButton:
      Fill(settings_.system_date);
      return true;
    case kHelpButton:
      ShowHelpContext(this, kHelpSettingDate);
      return true;
    case kFishButton:
      OpenFishDialog(this, FishKind::Yamame);
      return true;
    // Button 2 arrives here: false leaves it to the base class, which ends the dialog.
    default:
      return false;
  }
}

}  // namespace zv::gui
