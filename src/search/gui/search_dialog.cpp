/*
 * Takes a search from the dialog's fields to an opened message. Search turns the fields into an
 * ArchiveQuery and a WordMatcher, has a worker thread fill a local SearchRecords, and moves the
 * records into the list model once the worker has ended. ShowChosen then reads the current row
 * back from that model and passes its path, token and word on to the message window. During a run
 * the worker's side writes the local records, the report and an atomic percentage, while the
 * widgets and the model stay with the window thread.
 */
#include "search/gui/search_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "search/core/search_run.h"
#include "search/core/search_templates.h"
#include "search/gui/search_result_model.h"
#include "settings/core/settings.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"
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
  // replace changes its string in place, hence the copy. Leading, trailing or doubled blanks give
  // no empty words, so "a  b " yields just "a" and "b".
  for (const QString& w : QString(text)
                              .replace(QChar(0x3000), QChar(' '))
                              .split(' ', Qt::SkipEmptyParts))
    words.push_back(w.toStdString());
  return words;
}

// A month field: empty, or YYMM.
bool ReadMonth(const QLineEdit* field, std::optional<int>* month) {
  const QString text = field->text().trimmed();
  // An empty field succeeds and leaves *month alone, so the query keeps its own default for that
  // end of the period.
  if (text.isEmpty()) return true;
  *month = ParseYymm(text.toStdString());
  return month->has_value();
}

// Runs `work` on a thread of its own while the window thread keeps
// drawing, calling `tick` every tenth of a second; the user's input
// waits until it has ended, as it would for work on the window thread.
void RunWhileDrawing(const std::function<void()>& work,
                     const std::function<void()>& tick) {
  QEventLoop loop;
  QTimer ticks;
  // With the loop as context object the tick runs in the loop's thread, which is the window
  // thread, so it may touch widgets.
  QObject::connect(&ticks, &QTimer::timeout, &loop, tick);
  ticks.start(100);
  std::thread worker([&] {
    work();
    // Queued, because quit has to run in the loop's own thread. If the work ends before exec has
    // begun, the posted call waits and still ends the loop; a direct quit would be lost there and
    // exec would never return.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The worker refers to locals of this function, so it must end before they go; destroying an
  // unjoined std::thread would also end the program. After the join the caller can read what the
  // work wrote without a lock.
  worker.join();
}

}  // namespace

// The settings are held by reference and must outlive the dialog.
SearchDialog::SearchDialog(const Settings& settings, QWidget* owner)
    : TemplateDialog(SearchDialogTemplate(), owner, kHelpMsgSearch),
      settings_(settings) {}

void SearchDialog::OnInit() {
  auto* kind = ControlAs<QComboBox>(kSearchKind);
  // The order of the items matters, since Search derives the keyword set from the chosen index.
  for (std::string_view item : kSearchKindItems)
    kind->addItem(
        QString::fromUtf8(item.data(), static_cast<int>(item.size())));
  if (auto* fish = ControlAs<GraphicButton>(kSearchFishButton))
    fish->SetIcon(FishIconName(FishKind::Iwana));
  for (int month : {kSearchFrom, kSearchTo}) {
    ControlAs<QLineEdit>(month)->setMaxLength(4);
    ControlAs<QLineEdit>(month)->setPlaceholderText(QStringLiteral("YYMM"));
  }
  auto* list = ControlAs<QListView>(kSearchResults);
  SetListTabStops(list, {45, 85});
  // The view does not own its model; the dialog, as its parent, deletes it.
  results_ = new SearchResultModel(this);
  list->setModel(results_);
  // A double-click takes the id of the show button, so both end in ShowChosen.
  connect(list, &QListView::doubleClicked, this, [this] { Command(1, false); });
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

// Focus on the list makes button 1 the default, and focus leaving it gives that role back to
// kSearchRun. The event is only observed and goes on to the base class.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ControlAs<QListView>(kSearchResults) &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    ControlAs<QPushButton>(event->type() == QEvent::FocusIn ? 1 : kSearchRun)
        ->setDefault(true);
  return TemplateDialog::eventFilter(watched, event);
}

void SearchDialog::Search() {
  if (searching_) return;  // asked again by an event of its own run
  ArchiveQuery query;
  // The items after "全部", in order.
  constexpr KeywordSet kKinds[] = {KeywordSet::kMail, KeywordSet::kBoard,
                                   KeywordSet::kOther};
  const int kind = ControlAs<QComboBox>(kSearchKind)->currentIndex();
  // Index 0 and the -1 of an empty choice leave query.kind at its default; index 2 gives
  // kKinds[1], the board set.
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
  // Set before the nested event loop starts and cleared once it has ended. A return added in
  // between would turn away every later search.
  searching_ = true;
  // The last list goes first: its memory is not kept through the search.
  results_->Show({});
  ControlAs<QPushButton>(1)->setEnabled(false);
  setCursor(Qt::WaitCursor);
  // A local and not the model's records, because the view may repaint from the model while the
  // worker fills these.
  SearchRecords found;
  const SearchReport report = SearchShowingProgress(query, *words, &found);
  unsetCursor();
  searching_ = false;
  results_->Show(std::move(found));
  const int count = results_->rowCount();
  auto* list = ControlAs<QListView>(kSearchResults);
  // Making the first row current lets the show button work at once, as ShowChosen goes by the
  // current row.
  if (count > 0) list->setCurrentIndex(results_->index(0));
  ControlAs<QPushButton>(1)->setEnabled(count > 0);
  ControlAs<QLabel>(kSearchCount)->setText(QString::number(count) + " 件");
  // The boxes come last, when the list, the button and the count already show the outcome.
  if (report.no_files) ShowMessageBox(this, NoSearchFilesBox());
  for (const MessageBoxRequest& box : report.errors) ShowMessageBox(this, box);
}

SearchReport SearchDialog::SearchShowingProgress(const ArchiveQuery& query,
                                                 const WordMatcher& words,
                                                 SearchRecords* found) {
  auto* count = ControlAs<QLabel>(kSearchCount);
  count->setText("検索中");
  // Written on the worker's side and read by the tick on the window thread, hence atomic. The
  // report needs no such care, as it is read after the join.
  std::atomic<int> percent{0};
  SearchReport report;
  RunWhileDrawing(
      [&] {
        report = found->Search(
            settings_, query, words, DefaultSearchJobs(),
            [&](std::uint64_t done, std::uint64_t total) {
              // A total of 0 counts as finished, which also avoids a division by zero. Otherwise
              // the quotient is rounded down: 150 of 400 gives 37.
              percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
            });
      },
      [&] {
        count->setText(QStringLiteral("検索中 %1%").arg(percent.load()));
      });
  return report;
}

void SearchDialog::ShowChosen() {
  // Without a current row the index is invalid and its row is -1, for which At returns nullopt.
  // The fields of the record are views into the model's records, valid until the next Show.
  const auto chosen =
      results_->At(ControlAs<QListView>(kSearchResults)->currentIndex().row());
  if (!chosen) return;
  // The word as it stands in the message, so that the find bar finds it.
  ShowStoredMessage(
      this, settings_, std::string(chosen->path), chosen->token,
      chosen->word.empty() ? QString() : SjisToQString(chosen->word));
}

int OpenSearchDialog(QWidget* owner, const Settings& settings) {
  SearchDialog dialog(settings, owner);
  return dialog.Run();
}

}  // namespace zv::gui
