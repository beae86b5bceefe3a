/*
 * Shows the one mail entry in a form and writes it back on command 1. OnInit fills the form from
 * the defaults or the stored line, Store reads, checks and writes it, and OnCommand turns the
 * outcome into staying open or closing. The dialog holds the caller's settings record by
 * reference, so that record must outlive it.
 */
#include "dialogs/gui/mail_keyword_dialog.h"

#include "dialogs/core/entry_defaults.h"
#include "dialogs/core/set_store.h"
#include "dialogs/core/settings_templates.h"
#include "dialogs/gui/entry_form.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/settings.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {

namespace {

// The leading 0 says the form has no seq field, so its entry fields start with the title.
constexpr EntryFormIds kMailForm{0, 10031, 10036, 10037, 10038, 10039};
constexpr int kHelpButton = 10030;
constexpr int kFishButton = 108;

}  // namespace

int OpenMailKeywordDialog(QWidget* owner, Settings& settings) {
  MailKeywordDialog dialog(settings, owner);
  return dialog.Run();
}

MailKeywordDialog::MailKeywordDialog(Settings& settings, QWidget* owner)
    : TemplateDialog(MailKeywordTemplate(), owner, kHelpSetMalKeyDlg),
      settings_(settings) {}

void MailKeywordDialog::OnInit() {
  LimitEntryForm(this, kMailForm);
  SetButtonIcon(this, kFishButton, FishIconName(FishKind::Yamame));
  std::vector<std::string> fields = DefaultEntryFields(KeywordSet::kMail);
  if (CountValue(settings_.mail_count) >= 1) {
    // A count without its entry 1 shows the defaults.
    if (const auto line = ReadMailEntry(settings_.keyword_file, 1))
      fields = SplitEntryLine(*line, SetFieldCount(KeywordSet::kMail));
  }
  FillEntryForm(this, kMailForm, fields);
}

bool MailKeywordDialog::Store() {
  const auto line =
      ReadEntryForm(this, kMailForm, EntryStarField(KeywordSet::kMail));
  if (!line) return false;
  const KeywordWrite written = StoreSetKeepingFilesAgreed(
      settings_.settings_file, settings_.keyword_file, KeywordSet::kMail,
      {*line});
  if (!written) {
    ShowMessageBox(this, SettingsWriteErrorBox(written.failed_file));
    return false;
  }
  // Set only after the write succeeded, so a failed write leaves the count in memory as it was.
  settings_.mail_count = "1";
  return true;
}

bool MailKeywordDialog::OnCommand(int id) {
  switch (id) {
    case 1:
      // True keeps the dialog open: after a refused field or a failed write the user can correct
      // the form and try again.
      return !Store();
    case kHelpButton:
      ShowHelpContext(this, kHelpSetMalKey);
      return true;
    case kFishButton:
      OpenFishDialog(this, FishKind::Yamame);
      return true;
    default:
      return false;
  }
}

}  // namespace zv::gui
