#include "dialogs/gui/message_keyword_dialogs.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "dialogs/core/entry_defaults.h"
#include "dialogs/core/set_store.h"
#include "dialogs/core/settings_templates.h"
#include "dialogs/gui/limited_edit.h"
#include "settings/core/settings.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {
constexpr int kFishButton = 109;
// The accumulation file is the fourth field of a board or other line.
constexpr std::size_t kFileField = 3;

// The entry line as the list shows it: unchanged, but the accumulation
// file is a file name (file-system bytes) and is decoded as one, the
// other fields as Shift-JIS. Splitting at commas is safe in both.
QString ShownLine(std::string_view line) {
  QString shown;
  std::size_t field = 0;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view piece = line.substr(start, end - start);
    // Runs of commas are one separator, so empty pieces count no field.
    if (!piece.empty())
      shown +=
          field++ == kFileField ? FsToQString(piece) : SjisToQString(piece);
    if (end < line.size()) shown += QLatin1Char(',');
    start = end + 1;
  }
  return shown;
}
}  // namespace

const MessageSetKind& BoardSetKind() {
  static const MessageSetKind k{KeywordSet::kBoard,
                                BoardListTemplate,
                                BoardDetailTemplate,
                                10045,
                                10043,
                                10042,
                                10044,
                                10040,
                                {10077, 10051, 10032, 10033, 10034, 10035},
                                10040,
                                FishKind::Iwana,
                                kHelpSetMsgKeyDlg,
                                kHelpSetMsgDtlDlg,
                                &kBoardCountKey};
  return k;
}

const MessageSetKind& OtherSetKind() {
  static const MessageSetKind k{KeywordSet::kOther,
                                OtherListTemplate,
                                OtherDetailTemplate,
                                10046,
                                10047,
                                10048,
                                10049,
                                10050,
                                {10078, 10052, 10053, 10054, 10055, 10056},
                                10050,
                                FishKind::Yamame,
                                kHelpSetOthKeyDlg,
                                kHelpSetOthDtlDlg,
                                &kOtherCountKey};
  return k;
}

int OpenBoardKeywordDialog(QWidget* owner, Settings& settings) {
  KeywordListDialog dialog(BoardSetKind(), settings, owner);
  return dialog.Run();
}

int OpenOtherKeywordDialog(QWidget* owner, Settings& settings) {
  KeywordListDialog dialog(OtherSetKind(), settings, owner);
  return dialog.Run();
}

// The detail dialog.

KeywordDetailDialog::KeywordDetailDialog(const MessageSetKind& kind,
                                         KeywordListModel& model,
                                         bool change_mode, QWidget* owner)
    : TemplateDialog(kind.detail_layout(), owner, kind.detail_help_context),
      kind_(kind),
      model_(model),
      change_mode_(change_mode) {}

void KeywordDetailDialog::OnInit() {
  LimitEntryForm(this, kind_.form);
  SetButtonIcon(this, kFishButton, FishIconName(kind_.fish));
  std::vector<std::string> fields;
  if (change_mode_) {
    fields = SplitEntryLine(model_.current_line(), SetFieldCount(kind_.set));
  } else {
    fields = DefaultEntryFields(kind_.set);
  }
  FillEntryForm(this, kind_.form, fields);
}

bool KeywordDetailDialog::OnCommand(int id) {
  if (id == 1) {
    const auto line =
        ReadEntryForm(this, kind_.form, EntryStarField(kind_.set));
    if (!line) return true;  // stays open
    model_.Commit(*line, change_mode_);
    return false;
  }
  if (id == kind_.detail_help) {
    ShowHelpContext(this, kHelpSetMsgKey);
    return true;
  }
  if (id == kFishButton) {
    OpenFishDialog(this, kind_.fish);
    return true;
  }
  return false;
}

// The list dialog.

KeywordListDialog::KeywordListDialog(const MessageSetKind& kind,
                                     Settings& settings, QWidget* owner)
    : TemplateDialog(kind.list_layout(), owner, kind.list_help_context),
      kind_(kind),
      settings_(settings),
      model_(std::make_unique<KeywordListModel>(std::vector<std::string>{})) {}

KeywordListDialog::~KeywordListDialog() = default;

void KeywordListDialog::OnInit() {
  // Entries the file does not hold are not listed; the working count is
  // the number of lines listed.
  model_ = std::make_unique<KeywordListModel>(
      ReadListedSet(settings_.keyword_file, kind_.set,
                    CountValue(CountField(settings_, *kind_.count_key))));

  list_ = ControlAs<QListWidget>(kind_.list);
  // The model keeps the byte order of the Shift-JIS lines; the widget's
  // own sorting would compare the converted texts instead.
  list_->setSortingEnabled(false);
  connect(list_, &QListWidget::currentRowChanged, this,
          [this](int row) { model_->Select(row); });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this] { Command(kind_.change); });
  Refresh();
}

void KeywordListDialog::Refresh() {
  {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const std::string& line : model_->lines())
      list_->addItem(ShownLine(line));
    list_->setCurrentRow(model_->selected());
  }
  const bool any = model_->can_change();
  QWidget* const focused = focusWidget();
  Control(kind_.change)->setEnabled(any);
  Control(kind_.remove)->setEnabled(any);
  Control(kind_.add)->setEnabled(true);
  // A button greyed under the focus would hand it on to "ﾍﾙﾌﾟ", and Enter
  // would then open help; the list takes it, so Enter presses "設定".
  if (!any &&
      (focused == Control(kind_.change) || focused == Control(kind_.remove)))
    list_->setFocus();
}

void KeywordListDialog::OpenDetail(bool change_mode) {
  if (!change_mode && !model_->can_add()) {
    ShowInputError(this, kSetFullError);
    return;
  }
  if (change_mode && model_->selected() < 0) return;
  KeywordDetailDialog detail(kind_, *model_, change_mode, this);
  if (detail.Run() == 1) Refresh();
}

bool KeywordListDialog::Store() {
  const KeywordWrite written = StoreSetKeepingFilesAgreed(
      settings_.settings_file, settings_.keyword_file, kind_.set,
      model_->lines());
  if (!written) {
    ShowMessageBox(this, SettingsWriteErrorBox(written.failed_file));
    return false;
  }
  CountField(settings_, *kind_.count_key) = std::to_string(model_->count());
  return true;
}

bool KeywordListDialog::OnCommand(int id) {
  if (id == 1) return !Store();
  if (id == kind_.add) {
    OpenDetail(false);
  } else if (id == kind_.change) {
    OpenDetail(true);
  } else if (id == kind_.remove) {
    model_->DeleteSelected();
    Refresh();
  } else if (id == kind_.help) {
    ShowHelpContext(this, kHelpSetMsgKey);
  } else {
    return false;
  }
  return true;
}

}  // namespace zv::gui
