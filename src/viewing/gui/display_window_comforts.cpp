// The display windows' comforts: copying the selected lines and finding a
// word.
#include "viewing/gui/display_window.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "ui-support/gui/message_box.h"
#include "ui-support/gui/sjis_codec.h"
#include "viewing/core/display_file.h"
#include "viewing/gui/display_view.h"
#include "viewing/gui/find_bar.h"

namespace zv::gui {

namespace {

// The wait cursor while a copy or a search reads a large display file.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString DisplayWindow::SelectedText() const {
  view_->ForgetOldMarks();
  const LineSelection& s = view_->selection();
  if (s.empty()) return QString();
  // The bytes as the file holds them: the pieces of a long line come
  // back as one line, and a character cut at a piece end whole.
  const auto bytes = ReadDisplayBytes(path_, SharedDisplayIndex(), s.first(),
                                      s.last() - s.first() + 1);
  if (!bytes) return QString();
  QString text = SjisToQString(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

void DisplayWindow::CopySelection() {
  view_->ForgetOldMarks();
  if (view_->selection().empty()) return;
  const WaitCursor wait;
  const QString text = SelectedText();
  if (text.isEmpty()) {
    MessageBoxRequest box;
    box.text = "表示ファイルを読めないため、コピーできません";
    box.icon = MessageIcon::Exclamation;
    ShowMessageBox(this, box);
    return;
  }
  QGuiApplication::clipboard()->setText(text);
}

void DisplayWindow::SelectAll() {
  view_->Select(0, SharedDisplayScroll().length - 1);
}

void DisplayWindow::ExtendSelection(int lines) {
  view_->ForgetOldMarks();
  const DisplayScroll& scroll = SharedDisplayScroll();
  if (scroll.length <= 0) return;
  const LineSelection& s = view_->selection();
  if (s.empty())
    view_->Select(scroll.top, scroll.top);
  else
    view_->Select(s.anchor, s.cursor + lines);
  // The moving end stays in view by the Up and Down rules.
  const std::int64_t cursor = view_->selection().cursor;
  const std::int64_t full_lines = std::max<std::int64_t>(
      view_->height() / std::max<std::int64_t>(scroll.line_height, 1), 1);
  if (cursor < scroll.top) ApplyInput(ScrollInput::KeyUp);
  if (cursor >= scroll.top + full_lines) ApplyInput(ScrollInput::KeyDown);
}

void DisplayWindow::OpenFindBar() { find_bar_->Open(); }

void DisplayWindow::FindWord(const QString& word) {
  view_->ClearMatch();  // from the top line, whatever was found before
  find_bar_->field()->setText(word);
  find_bar_->Open();
  find_bar_->SetMessage(QString());
  Find(FindDirection::Forward);
}

std::uint64_t DisplayWindow::FindStart(FindDirection direction) const {
  const DisplayScroll& scroll = SharedDisplayScroll();
  const DisplayIndex& index = SharedDisplayIndex();
  // The match on the page stands for the text cursor; without one the
  // search starts at the top line.
  const auto& match = view_->match();
  if (match && match->line >= scroll.top &&
      match->line < scroll.top + view_->ShownLines())
    return direction == FindDirection::Forward ? match->begin + 1
                                               : match->begin;
  if (index.starts.empty()) return 0;
  const std::int64_t top =
      std::clamp<std::int64_t>(scroll.top, 0, index.lines());
  return index.starts[static_cast<std::size_t>(top)];
}

void DisplayWindow::Find(FindDirection direction) {
  view_->ForgetOldMarks();
  if (find_bar_->isHidden()) find_bar_->Open();
  const auto word = QStringToSjis(find_bar_->word());
  if (!word) {
    find_bar_->SetMessage(QStringLiteral("探せない文字があります"));
    return;
  }
  if (word->empty()) return find_bar_->SetMessage(QString());
  const WaitCursor wait;
  const DisplayFindResult found = FindInDisplay(
      path_, SharedDisplayIndex(), *word, FindStart(direction), direction);
  switch (found.status) {
    case FindStatus::Found:
      find_bar_->SetMessage(QString());
      view_->SetMatch(found.match);
      ShowMatchLine(found.match.line);
      break;
    case FindStatus::NotFound:
      find_bar_->SetMessage(QStringLiteral("見つかりません"));
      break;
    case FindStatus::Unreadable:
      find_bar_->SetMessage(QStringLiteral("表示ファイルを読めません"));
      break;
  }
}

void DisplayWindow::ShowMatchLine(std::int64_t line) {
  // The match becomes the line below the top line, so the line before
  // it shows too; a display that does not scroll stays where it is.
  const std::int64_t top = std::max<std::int64_t>(line - 1, 0);
  if (top != SharedDisplayScroll().top)
    ApplyInput(ScrollInput::BarThumbReleased, top);
}

}  // namespace zv::gui
