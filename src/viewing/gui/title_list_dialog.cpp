/*
 * Runs the modal dialog that lists the titles of one keyword entry and shows the message of the
 * chosen row. The caller's ViewingValues carries the state: OnInit() reads the entry line and mode
 * from it and writes the title source, which ShowChosen() later passes on with the row's token.
 * Settings and values are held by reference, so both must outlive the dialog.
 */
#include "viewing/gui/title_list_dialog.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "settings/core/settings.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/core/viewing_templates.h"
#include "viewing/gui/display_window.h"
#include "viewing/gui/list_items.h"
#include "viewing/gui/stored_message.h"
#include "viewing/gui/title_list_model.h"

namespace zv::gui {

TitleListDialog::TitleListDialog(const Settings& settings,
                                 ViewingValues& values, QWidget* owner)
    : TemplateDialog(TitleListTemplate(), owner, kHelpTitleList),
      settings_(settings),
      values_(values) {}

void TitleListDialog::OnInit() {
  SetControlColors(this, kTitleListLabel, QColor(128, 0, 0),
                   QColor(192, 192, 192));
  if (auto* fish = ControlAs<GraphicButton>(kTitleFishButton))
    fish->SetIcon(FishIconName(FishKind::Bulck));
  auto* list = ControlAs<QListView>(kTitleListBox);
  SetListTabStops(list, {45, 85});

  ViewingValues& values = values_;
  titles_ = new TitleListModel(this);
  // Without a result the label and title_source stay as they were; the row count below still
  // decides whether command 1 is enabled.
  const auto titles =
      titles_->Load(settings_, values.chosen_entry_line, values.mode);
  if (titles) {
    ControlAs<QLabel>(kTitleListLabel)->setText(SjisToQString(titles->label));
    values.title_source = titles->source;
  }
  // The model goes in before the connection below, because setModel() gives the view a new
  // selection model and currentRowChanged must come from that one.
  list->setModel(titles_);
  const int count = titles_->rowCount();
  if (count > 0) list->setCurrentIndex(titles_->index(0));
  // Stored by hand, as the signal is not connected yet; with no rows the line is empty.
  values.chosen_title_line = SelectedLine(list);
  ControlAs<QPushButton>(1)->setEnabled(count > 0);

  connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, list] { values_.chosen_title_line = SelectedLine(list); });
  connect(list, &QListView::doubleClicked, this, [this] { Command(1, false); });
  LetListTakeMoveKeys(this, list);
  // No control takes the focus when the dialog opens, as in the lists.
  setFocus();
}

bool TitleListDialog::OnCommand(int id) {
  if (id == 1) {
    ShowChosen();
    return true;
  }
  if (id == kTitleFishButton) {
    OpenFishDialog(this, FishKind::Bulck);
    return true;
  }
  return false;
}

void TitleListDialog::ShowChosen() {
  auto* list = ControlAs<QListView>(kTitleListBox);
  // An invalid index has row -1, which the range check below turns away. The row also serves as
  // the index into titles_, since the view shows that model directly.
  const int row = list->currentIndex().row();
  // "表示" is disabled on an empty list: nothing to show.
  if (row < 0 || row >= titles_->rowCount()) return;
  ViewingValues& values = values_;
  values.chosen_title_line = SelectedLine(list);
  // The key is the token itself, not the shown line up to its first TAB.
  ShowStoredMessage(this, settings_, values.title_source,
                    titles_->Parts(row).token);
}

int OpenTitleList(QWidget* owner, const Settings& settings,
                  ViewingValues& values) {
  // The dialog writes into the caller's `values`, so after Run() they hold the title line chosen
  // last.
  TitleListDialog dialog(settings, values, owner);
  return dialog.Run();
}

}  // namespace zv::gui
