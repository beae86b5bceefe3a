/*
 * Runs the modal dialog for choosing a keyword entry and leads on to its title list. One class
 * serves both modes: the mode picks the template, the list box id, the help contexts and the fish
 * icon. The choice lives in values_ as the bytes of the selected row, and OpenTitleList() gets
 * that record by reference and writes its own results into it. The settings are held by reference
 * too, so they must outlive the dialog.
 */
#include "viewing/gui/message_lists.h"

#include <QListWidget>
#include <QPushButton>

#include "settings/core/settings.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "viewing/core/browse.h"
#include "viewing/core/viewing_templates.h"
#include "viewing/gui/list_items.h"
#include "viewing/gui/title_list_dialog.h"

namespace zv::gui {

namespace {

bool Extracted(ListMode mode) { return mode == ListMode::Extracted; }

FishKind FishOf(ListMode mode) {
  return Extracted(mode) ? FishKind::Amago : FishKind::Rainbow;
}

}  // namespace

MessageListDialog::MessageListDialog(ListMode mode, const Settings& settings,
                                     QWidget* owner)
    : TemplateDialog(
          Extracted(mode) ? ExtractedListTemplate() : AccumulatedListTemplate(),
          owner, Extracted(mode) ? kHelpSelListDlg : kHelpSmryListDlg),
      mode_(mode),
      settings_(settings) {
  values_.mode = mode;
}

int MessageListDialog::ListId() const {
  return Extracted(mode_) ? kExtractedListBox : kAccumulatedListBox;
}

void MessageListDialog::OnInit() {
  auto* list = ControlAs<QListWidget>(ListId());
  SetListTabStops(list, {25, 45});
  FillList(list, BuildMessageListLines(settings_));
  ControlAs<QPushButton>(1)->setEnabled(true);
  // The row is set before currentRowChanged is connected, so the first line is stored by hand
  // below. In an empty list no row becomes current and the stored line is empty.
  list->setCurrentRow(0);
  values_.chosen_entry_line = SelectedLine(list);
  if (auto* fish = ControlAs<GraphicButton>(kListFishButton))
    fish->SetIcon(FishIconName(FishOf(mode_)));

  connect(list, &QListWidget::currentRowChanged, this,
          [this, list] { values_.chosen_entry_line = SelectedLine(list); });
  // A double click runs command 1, the same one that opens the title list in OnCommand().
  connect(list, &QListWidget::itemDoubleClicked, this,
          [this] { Command(1, false); });
  LetListTakeMoveKeys(this, list);
  // No control takes the focus when the dialog opens: the first focus
  // comes with a click or the Tab key (the list first); the arrow keys
  // still move the selection and Enter runs "表示".
  setFocus();
}

bool MessageListDialog::OnCommand(int id) {
  if (id == 1) {
    // Line and mode are both written afresh before each opening, since the title list works on
    // values_ itself and not on a copy.
    values_.chosen_entry_line = SelectedLine(ControlAs<QListWidget>(ListId()));
    values_.mode = mode_;
    OpenTitleList(this, settings_, values_);
    return true;
  }
  if (id == kExtractedHelpButton || id == kAccumulatedHelpButton) {
    ShowHelpContext(this, Extracted(mode_) ? kHelpSelList : kHelpSmryList);
    return true;
  }
  if (id == kListFishButton) {
    OpenFishDialog(this, FishOf(mode_));
    return true;
  }
  return false;
}

int OpenExtractedList(QWidget* owner, const Settings& settings) {
  MessageListDialog dialog(ListMode::Extracted, settings, owner);
  return dialog.Run();
}

int OpenAccumulatedList(QWidget* owner, const Settings& settings) {
  MessageListDialog dialog(ListMode::Accumulated, settings, owner);
  return dialog.Run();
}

}  // namespace zv::gui
