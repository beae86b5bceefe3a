#include "viewing/gui/title_list_dialog.h"

#include <QLabel>
#include <QListWidget>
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

namespace zv::gui {

TitleListDialog::TitleListDialog(QWidget* owner)
    : TemplateDialog(TitleListTemplate(), owner, kHelpTitleList) {}

void TitleListDialog::OnInit() {
  SetControlColors(this, kTitleListLabel, QColor(128, 0, 0),
                   QColor(192, 192, 192));
  if (auto* fish = ControlAs<GraphicButton>(kTitleFishButton))
    fish->SetIcon(FishIconName(FishKind::Bulck));
  auto* list = ControlAs<QListWidget>(kTitleListBox);
  SetListTabStops(list, {45, 85});

  ViewingValues& values = SharedViewingValues();
  const auto titles =
      BuildTitleList(AppSettings(), values.chosen_entry_line, values.mode);
  std::vector<std::string> lines;
  if (titles) {
    ControlAs<QLabel>(kTitleListLabel)->setText(SjisToQString(titles->label));
    values.title_source = titles->source;
    titles_ = titles->titles;
    for (const TitleParts& title : titles_)
      lines.push_back(TitleListLine(title));
  }
  FillList(list, lines);
  if (list->count() > 0) list->setCurrentRow(0);
  values.chosen_title_line = SelectedLine(list);
  ControlAs<QPushButton>(1)->setEnabled(list->count() > 0);

  connect(list, &QListWidget::currentRowChanged, this, [this, list] {
    SharedViewingValues().chosen_title_line = SelectedLine(list);
  });
  connect(list, &QListWidget::itemDoubleClicked, this,
          [this] { Command(1, false); });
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
  auto* list = ControlAs<QListWidget>(kTitleListBox);
  const int row = list->currentRow();
  // "表示" is disabled on an empty list: nothing to show.
  if (row < 0 || row >= static_cast<int>(titles_.size())) return;
  ViewingValues& values = SharedViewingValues();
  values.chosen_title_line = SelectedLine(list);
  // The key is the token itself, not the shown line up to its first TAB.
  ShowStoredMessage(this, values.title_source,
                    titles_[static_cast<std::size_t>(row)].token);
}

int OpenTitleList(QWidget* owner) {
  TitleListDialog dialog(owner);
  return dialog.Run();
}

}  // namespace zv::gui
