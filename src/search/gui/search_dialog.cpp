#include "search/gui/search_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "search/core/search_templates.h"
#include "settings/core/settings.h"
#include "store/core/title_lines.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"
#include "viewing/gui/list_items.h"
#include "viewing/gui/stored_message.h"

namespace zv::gui {

namespace {

MessageBoxRequest Notice(std::string text) {
  MessageBoxRequest box;
  box.caption = "メッセージ検索";
  box.text = std::move(text);
  box.icon = MessageIcon::Exclamation;
  return box;
}

// The words of the field: split at blanks, full-width ones too.
std::vector<std::string> WordsOf(const QString& text) {
  std::vector<std::string> words;
  for (const QString& w : QString(text)
                              .replace(QChar(0x3000), QChar(' '))
                              .split(' ', Qt::SkipEmptyParts))
    words.push_back(w.toStdString());
  return words;
}

// A month field: empty, or YYMM.
bool ReadMonth(const QLineEdit* field, std::optional<int>* month) {
  const QString text = field->text().trimmed();
  if (text.isEmpty()) return true;
  *month = ParseYymm(text.toStdString());
  return month->has_value();
}

}  // namespace

SearchDialog::SearchDialog(const Settings& settings, QWidget* owner)
    : TemplateDialog(SearchDialogTemplate(), owner, kHelpMsgSearch),
      settings_(settings) {}

void SearchDialog::OnInit() {
  auto* kind = ControlAs<QComboBox>(kSearchKind);
  for (std::string_view item : kSearchKindItems)
    kind->addItem(
        QString::fromUtf8(item.data(), static_cast<int>(item.size())));
  if (auto* fish = ControlAs<GraphicButton>(kSearchFishButton))
    fish->SetIcon(FishIconName(FishKind::Iwana));
  for (int month : {kSearchFrom, kSearchTo}) {
    ControlAs<QLineEdit>(month)->setMaxLength(4);
    ControlAs<QLineEdit>(month)->setPlaceholderText(QStringLiteral("YYMM"));
  }
  auto* list = ControlAs<QListWidget>(kSearchResults);
  SetListTabStops(list, {45, 85});
  connect(list, &QListWidget::itemDoubleClicked, this,
          [this] { Command(1, false); });
  // Enter runs the search from the fields and shows the chosen message
  // from the result list: the default button follows the focus.
  list->installEventFilter(this);
  ControlAs<QPushButton>(1)->setEnabled(false);
  ControlAs<QLineEdit>(kSearchWords)->setFocus();
}

bool SearchDialog::OnCommand(int id) {
  switch (id) {
    case kSearchRun:
      Search();
      return true;
    case 1:
      ShowChosen();
      return true;
    case kSearchHelpButton:
      ShowHelpContext(this, kHelpMsgSearch);
      return true;
    case kSearchFishButton:
      OpenFishDialog(this, FishKind::Iwana);
      return true;
    default:
      return false;
  }
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ControlAs<QListWidget>(kSearchResults) &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    ControlAs<QPushButton>(event->type() == QEvent::FocusIn ? 1 : kSearchRun)
        ->setDefault(true);
  return TemplateDialog::eventFilter(watched, event);
}

void SearchDialog::Search() {
  ArchiveQuery query;
  // The items after "全部", in order.
  constexpr KeywordSet kKinds[] = {KeywordSet::kMail, KeywordSet::kBoard,
                                   KeywordSet::kOther};
  const int kind = ControlAs<QComboBox>(kSearchKind)->currentIndex();
  if (kind >= 1 && kind <= 3) query.kind = kKinds[kind - 1];
  if (!ReadMonth(ControlAs<QLineEdit>(kSearchFrom), &query.from) ||
      !ReadMonth(ControlAs<QLineEdit>(kSearchTo), &query.to)) {
    ShowMessageBox(this, Notice("期間は年月4桁（YYMM）で指定してください"));
    return;
  }
  const auto words_given = WordsOf(ControlAs<QLineEdit>(kSearchWords)->text());
  std::string error;
  const auto words = WordMatcher::Make(words_given, false, &error);
  if (words_given.empty() || !words) {
    ShowMessageBox(this, Notice("検索語が正しくありません"));
    return;
  }
  results_.clear();
  setCursor(Qt::WaitCursor);
  const SearchReport report =
      RunSearch(settings_, query, *words,
                [this](const SearchResult& r) { results_.push_back(r); });
  unsetCursor();
  std::vector<std::string> lines;
  for (const SearchResult& r : results_)
    lines.push_back(r.header_date + "\t" + BlankTabs(r.token) + "\t" +
                    BlankTabs(r.title));
  auto* list = ControlAs<QListWidget>(kSearchResults);
  FillList(list, lines);
  if (list->count() > 0) list->setCurrentRow(0);
  ControlAs<QPushButton>(1)->setEnabled(list->count() > 0);
  ControlAs<QLabel>(kSearchCount)
      ->setText(QString::number(results_.size()) + " 件");
  if (report.no_files) ShowMessageBox(this, NoSearchFilesBox());
  for (const MessageBoxRequest& box : report.errors) ShowMessageBox(this, box);
}

void SearchDialog::ShowChosen() {
  auto* list = ControlAs<QListWidget>(kSearchResults);
  const int row = list->currentRow();
  if (row < 0 || row >= static_cast<int>(results_.size())) return;
  const SearchResult& r = results_[static_cast<std::size_t>(row)];
  // The word as it stands in the message, so that the find bar finds it.
  QString word;
  if (!r.matches.empty())
    word = SjisToQString(std::string_view(r.line).substr(
        r.matches[0].begin, r.matches[0].end - r.matches[0].begin));
  ShowStoredMessage(this, settings_, r.file.path, r.token, word);
}

int OpenSearchDialog(QWidget* owner, const Settings& settings) {
  SearchDialog dialog(settings, owner);
  return dialog.Run();
}

}  // namespace zv::gui
