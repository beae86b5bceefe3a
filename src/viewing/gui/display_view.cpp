#include "viewing/gui/display_view.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"
#include "viewing/core/display_file.h"
#include "viewing/core/display_scroll.h"
#include "viewing/gui/display_window.h"

namespace zv::gui {

namespace {

// The found word: black on yellow, apart from the selection's colours.
const QColor kMatchBackground(255, 255, 0);

}  // namespace

DisplayView::DisplayView(DisplayWindow* window)
    : QWidget(window), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click takes the focus from the find bar, so that the keys work on
  // the text again (Ctrl+C copies the lines, not the word).
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
  SetHelpContext(this, kHelpDisplayCopy);
}

std::int64_t DisplayView::LineHeight() const {
  const std::int64_t h = SharedDisplayScroll().line_height;
  return h > 0 ? h : QFontMetrics(FixedPitchFont()).lineSpacing();
}

std::int64_t DisplayView::LineAt(int y) const {
  const DisplayScroll& scroll = SharedDisplayScroll();
  if (scroll.length <= 0) return -1;
  const std::int64_t line = scroll.top + std::max(y, 0) / LineHeight();
  return std::clamp<std::int64_t>(line, 0, scroll.length - 1);
}

std::int64_t DisplayView::ShownLines() const {
  return LinesInView(height(), LineHeight());
}

void DisplayView::Select(std::int64_t anchor, std::int64_t cursor) {
  const std::int64_t last = SharedDisplayScroll().length - 1;
  if (last < 0) return ClearSelection();
  marks_build_ = SharedDisplayIndex().builds;
  selection_ = {std::clamp<std::int64_t>(anchor, 0, last),
                std::clamp<std::int64_t>(cursor, 0, last)};
  update();
}

void DisplayView::ClearSelection() {
  selection_ = {};
  update();
}

void DisplayView::SetMatch(const DisplayMatch& match) {
  marks_build_ = SharedDisplayIndex().builds;
  match_ = match;
  update();
}

void DisplayView::ClearMatch() {
  match_.reset();
  update();
}

void DisplayView::ForgetOldMarks() {
  if (marks_build_ == SharedDisplayIndex().builds) return;
  marks_build_ = SharedDisplayIndex().builds;
  selection_ = {};
  match_.reset();
}

void DisplayView::paintEvent(QPaintEvent* event) {
  ForgetOldMarks();
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Base));
  DisplayScroll& scroll = SharedDisplayScroll();
  const QFont font = FixedPitchFont();
  const QFontMetrics metrics(font);
  const int h = metrics.lineSpacing();
  // Only the rows that need painting are read: after a scroll, the strip
  // that was uncovered.
  const std::int64_t shown = LinesInView(height(), h);
  const std::int64_t first_row =
      std::min<std::int64_t>(std::max(event->rect().top(), 0) / h, shown);
  const std::int64_t rows =
      std::min<std::int64_t>(event->rect().bottom() / h + 1, shown) - first_row;
  const std::int64_t first = scroll.top + first_row;
  const auto lines =
      ReadDisplayLines(window_->display_path(), SharedDisplayIndex(), first,
                       std::min(rows, scroll.length - first));
  // A display file that cannot be opened leaves the area blank and H,
  // P and L as they were.
  if (!lines) return;
  scroll.line_height = h;
  scroll.page_lines =
      PageLinesFor(window_->frameGeometry().bottom() + 1, scroll.line_height);
  painter.setFont(font);
  std::int64_t line = first;
  int y = static_cast<int>(first_row) * h;
  for (const std::string& bytes : *lines) {
    DrawLine(painter, metrics, line++, bytes, y);
    y += h;
  }
  window_->UpdateScrollBar();
}

void DisplayView::DrawLine(QPainter& painter, const QFontMetrics& metrics,
                           std::int64_t line, const std::string& bytes, int y) {
  const QString text = SjisToQString(bytes);
  const int h = metrics.lineSpacing();
  const bool selected = !selection_.empty() && line >= selection_.first() &&
                        line <= selection_.last();
  const QColor back =
      selected ? palette().color(QPalette::Highlight) : QColor(Qt::white);
  const QColor ink =
      selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
  // Black text on a white background behind the text; a selected line
  // is marked across the whole width.
  painter.fillRect(0, y, selected ? width() : metrics.horizontalAdvance(text),
                   h, back);
  painter.setPen(ink);
  painter.drawText(0, y + metrics.ascent(), text);
  if (!match_) return;
  const std::vector<std::uint64_t>& starts = SharedDisplayIndex().starts;
  if (line + 1 >= static_cast<std::int64_t>(starts.size())) return;
  const std::uint64_t begin = starts[line];
  if (match_->end <= begin || match_->begin >= starts[line + 1]) return;
  // The part of the match on this line (a match may run on into the
  // next piece of a long line).
  const std::size_t from = match_->begin > begin ? match_->begin - begin : 0;
  const std::size_t to =
      std::min<std::size_t>(match_->end - begin, bytes.size());
  if (from >= to) return;
  const std::string_view b(bytes);
  const int x = metrics.horizontalAdvance(SjisToQString(b.substr(0, from)));
  const QString found = SjisToQString(b.substr(from, to - from));
  painter.fillRect(x, y, metrics.horizontalAdvance(found), h, kMatchBackground);
  painter.setPen(Qt::black);
  painter.drawText(x, y + metrics.ascent(), found);
}

void DisplayView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const std::int64_t line = LineAt(event->position().toPoint().y());
  if (line < 0) return;
  if ((event->modifiers() & Qt::ShiftModifier) && !selection_.empty())
    Select(selection_.anchor, line);
  else
    Select(line, line);
}

void DisplayView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || selection_.empty()) return;
  const int y = event->position().toPoint().y();
  // Dragging past an edge goes on by the Up and Down rules.
  if (y < 0) window_->ApplyInput(ScrollInput::KeyUp);
  if (y >= height()) window_->ApplyInput(ScrollInput::KeyDown);
  Select(selection_.anchor, LineAt(std::clamp(y, 0, height() - 1)));
}

}  // namespace zv::gui
