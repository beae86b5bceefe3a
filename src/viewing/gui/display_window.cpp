/*
 * Runs a display window: keys, wheel and scroll bar become ScrollInput values that go through
 * ApplyInput. That asks ApplyScroll for the new top, stores it in the shared DisplayScroll, moves
 * or repaints the view and sets the bar. Each paint that could read the display file fills in line
 * height and page size and calls UpdateScrollBar in turn. The shared top decides the position and
 * the bar merely shows it, so scrolling must not be done by moving the bar.
 */
#include "viewing/gui/display_window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"
#include "viewing/core/viewing_templates.h"
#include "viewing/gui/display_view.h"
#include "viewing/gui/find_bar.h"

namespace zv::gui {

namespace {

const char* ClassName(DisplayKind kind) {
  return kind == DisplayKind::LogDump ? "ROV_LogDump" : "ROV_MsgDump";
}

QString Caption(DisplayKind kind) {
  return kind == DisplayKind::LogDump
             ? QStringLiteral("ログファイル　ダンプ表示")
             : QStringLiteral("メッセージ表示");
}

// One wheel step (15 degrees) scrolls by this many Down or Up inputs.
constexpr int kWheelStep = 120;
constexpr int kLinesPerWheelStep = 3;

}  // namespace

DisplayWindow::DisplayWindow(DisplayKind kind, QString path, QWidget* owner)
    : QMainWindow(owner, Qt::Window), kind_(kind), path_(QStringToFs(path)) {
  setObjectName(ClassName(kind));
  setWindowTitle(Caption(kind));
  // Closing deletes the window, so a plain pointer to it must not be used after close() has taken
  // effect.
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(this,
                 kind == DisplayKind::LogDump ? kHelpLogDump : kHelpMsgDump);
  QAction* close_action = menuBar()->addAction(QStringLiteral("表示終了"));
  close_action->setObjectName(ControlName(CloseCommand()));
  connect(close_action, &QAction::triggered, this, &DisplayWindow::OnCommand);
  for (const DisplayMenuItem& item : kDisplayMenu) {
    if (item.id == 0) continue;
    auto* action = new QAction(QString::fromUtf8(item.text), this);
    action->setObjectName(ControlName(item.id));
    const int id = item.id;
    connect(action, &QAction::triggered, this,
            [this, id] { OnMenuCommand(id); });
    menu_actions_.push_back(action);
  }
  // The indexes follow the order of kDisplayMenu with its separator left out: copy 0, select all
  // 1, find 2. Reordering that table without changing these lines would give the shortcuts to the
  // wrong items.
  menu_actions_[0]->setShortcut(QKeySequence::Copy);
  menu_actions_[1]->setShortcut(QKeySequence::SelectAll);
  menu_actions_[2]->setShortcut(QKeySequence::Find);
  // The keys themselves are handled by keyPressEvent; the menu only
  // shows them.
  for (QAction* action : menu_actions_)
    action->setShortcutContext(Qt::WidgetShortcut);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  view_ = new DisplayView(this);
  bar_ = new QScrollBar(Qt::Vertical, central);
  bar_->setObjectName(QStringLiteral("DisplayScrollBar"));
  // Without tracking, value() keeps the old line during a drag and only sliderPosition() follows
  // the thumb; the release handler below therefore reads sliderPosition().
  bar_->setTracking(false);
  bar_->setFocusPolicy(Qt::NoFocus);
  // Qt's own scroll-bar menu would move the thumb past the scroll rules.
  bar_->setContextMenuPolicy(Qt::PreventContextMenu);
  // The wheel over the text or the bar goes to the window: the bar's own
  // handling would move the thumb away from top.
  bar_->installEventFilter(this);
  view_->installEventFilter(this);
  // Stays hidden until a paint has measured the page and UpdateScrollBar finds a range above 0.
  bar_->setRange(0, 0);
  bar_->hide();
  row->addWidget(view_, 1);
  row->addWidget(bar_);
  column->addLayout(row, 1);
  find_bar_ = new FindBar(central);
  column->addWidget(find_bar_);
  setCentralWidget(central);
  connect(bar_, &QScrollBar::actionTriggered, this,
          &DisplayWindow::OnBarAction);
  connect(bar_, &QScrollBar::sliderReleased, this, [this] {
    ApplyInput(ScrollInput::BarThumbReleased, bar_->sliderPosition());
  });
  connect(find_bar_, &FindBar::FindRequested, this, &DisplayWindow::Find);
  // Gives the keyboard back to the window, so that keyPressEvent gets the scroll keys again.
  connect(find_bar_, &FindBar::Closed, this, [this] { setFocus(); });
}

QWidget* DisplayWindow::view() const { return view_; }

int DisplayWindow::CloseCommand() const {
  return kind_ == DisplayKind::LogDump ? 4000 : 4001;
}

void DisplayWindow::OnCommand() {
  if (HelpTakesCommand(this)) return;
  // The dispatcher closes the window that sent "表示終了"; without one,
  // the window closes itself.
  if (!DispatchToCommandDispatcher(this, CloseCommand())) close();
}

// Help mode is asked first, since a command it takes must not also act on the text.
void DisplayWindow::OnMenuCommand(int id) {
  // In help mode the item opens the topic of the comfort it belongs to.
  if (HelpTakesCommand(id == kDisplayFind ? static_cast<QWidget*>(find_bar_)
                                          : view_))
    return;
  if (id == kDisplayCopy) CopySelection();
  if (id == kDisplaySelectAll) SelectAll();
  if (id == kDisplayFind) OpenFindBar();
}

void DisplayWindow::UpdateScrollBar() {
  const DisplayScroll& scroll = SharedDisplayScroll();
  const std::int64_t max = ScrollRangeMax(scroll);
  // Qt's scroll bar counts in int, so a longer range is capped at INT_MAX.
  const int range = static_cast<int>(std::min<std::int64_t>(max, INT_MAX));
  // The bar is being set from top here, so its signals are held back and cannot come back as new
  // input.
  const QSignalBlocker block(bar_);
  bar_->setRange(0, range);
  // P is 0 before the first paint; the page step is kept at 1 or more.
  bar_->setPageStep(static_cast<int>(
      std::clamp<std::int64_t>(scroll.page_lines, 1, INT_MAX)));
  // top can lie past the bar's range: with L = 100 and P = 30 the maximum is 70, while Page Down
  // may go on to 90. The thumb then rests at 70 and top keeps its own value.
  bar_->setValue(static_cast<int>(std::min<std::int64_t>(scroll.top, range)));
  bar_->setSliderPosition(bar_->value());
  bar_->setVisible(range > 0);  // a range of 0 ... 0 hides the bar
}

void DisplayWindow::ApplyInput(ScrollInput input, std::int64_t thumb) {
  DisplayScroll& scroll = SharedDisplayScroll();
  const ScrollStep step = ApplyScroll(scroll, kind_, input, thumb);
  if (step.moved) {
    // Stored before the view is touched, because the paint that follows reads its lines from the
    // shared top.
    scroll.top = step.top;
    // Three lines down with H = 16 gives lines = -3 and -48 pixels: the text moves up, and just
    // the uncovered strip is painted. Before the first paint P is 0, so a move of any distance
    // repaints the whole area.
    const std::int64_t pixels = step.lines * scroll.line_height;
    // The pixels already drawn move; a jump of more than a page repaints
    // the whole area.
    if (step.lines != 0 && std::abs(step.lines) <= scroll.page_lines &&
        std::abs(pixels) < view_->height())
      view_->scroll(0, static_cast<int>(pixels));
    else
      view_->update();
  }
  // Done even when nothing moved, so that a thumb dragged or clicked away returns to top.
  UpdateScrollBar();
}

void DisplayWindow::OnBarAction(int action) {
  // Clicks in the trough beside the thumb match none of the cases below and stay Other, which does
  // not scroll.
  ScrollInput input = ScrollInput::Other;
  if (action == QAbstractSlider::SliderSingleStepAdd)
    input = ScrollInput::BarLineDown;
  else if (action == QAbstractSlider::SliderSingleStepSub)
    input = ScrollInput::BarLineUp;
  else if (action == QAbstractSlider::SliderMove)
    return;  // thumb tracking: nothing until it is released
  ApplyInput(input);
  // The thumb stands at top, whatever the bar itself would do.
  bar_->setSliderPosition(bar_->value());
}

void DisplayWindow::wheelEvent(QWheelEvent* event) {
  // The remainder is kept between events: deltas of 50, 50 and 50 add up to 150, which gives one
  // step of three lines up and leaves 30.
  wheel_ += event->angleDelta().y();
  // A fine-grained wheel (a touchpad) adds up to whole steps.
  for (; wheel_ >= kWheelStep; wheel_ -= kWheelStep)
    for (int i = 0; i < kLinesPerWheelStep; ++i) ApplyInput(ScrollInput::KeyUp);
  for (; wheel_ <= -kWheelStep; wheel_ += kWheelStep)
    for (int i = 0; i < kLinesPerWheelStep; ++i)
      ApplyInput(ScrollInput::KeyDown);
  event->accept();
}

// Returning true ends the event here, so the bar's own wheel handling does not run after the
// scroll. Other events go on as usual.
bool DisplayWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == bar_ || watched == view_) && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void DisplayWindow::contextMenuEvent(QContextMenuEvent* event) {
  // Drops marks made on an earlier build of the display file, so that Copy is enabled for a
  // selection in the present one only.
  view_->ForgetOldMarks();
  QMenu menu(this);
  std::size_t next = 0;
  for (const DisplayMenuItem& item : kDisplayMenu) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    // next counts the items without the separator, which keeps it in step with menu_actions_.
    QAction* action = menu_actions_[next++];
    if (item.id == kDisplayCopy)
      action->setEnabled(!view_->selection().empty());
    if (item.id == kDisplaySelectAll)
      action->setEnabled(SharedDisplayScroll().length > 0);
    menu.addAction(action);
  }
  // The actions belong to the window and outlive this local menu. Their enabled state matters to
  // the menu alone, as ComfortKey calls the functions directly.
  menu.exec(event->globalPos());
}

bool DisplayWindow::ComfortKey(QKeyEvent* event) {
  // Keypad arrows carry an extra modifier; without it they compare equal to the ordinary keys.
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::Find)) {
    OpenFindBar();
  } else if (event->key() == Qt::Key_F3 &&
             (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
    // With no word to search for yet, F3 opens the find bar instead.
    if (find_bar_->word().isEmpty())
      OpenFindBar();
    else
      Find(mods == Qt::ShiftModifier ? FindDirection::Backward
                                     : FindDirection::Forward);
  } else if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
             mods == Qt::ShiftModifier) {
    ExtendSelection(event->key() == Qt::Key_Up ? -1 : 1);
  } else {
    return false;
  }
  return true;
}

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
  // Must come before the switch, which ignores modifiers: Shift+Up would otherwise scroll instead
  // of extending the selection.
  if (ComfortKey(event)) {
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Up:
      ApplyInput(ScrollInput::KeyUp);
      break;
    case Qt::Key_Down:
      ApplyInput(ScrollInput::KeyDown);
      break;
    case Qt::Key_PageUp:
      ApplyInput(ScrollInput::KeyPageUp);
      break;
    case Qt::Key_PageDown:
      ApplyInput(ScrollInput::KeyPageDown);
      break;
    // Ctrl+Home and Ctrl+End, and the keys alone: the text has no cursor
    // that they would move instead.
    case Qt::Key_Home:
      ApplyInput(ScrollInput::KeyHome);
      break;
    case Qt::Key_End:
      ApplyInput(ScrollInput::KeyEnd);
      break;
    // Closes directly, without the help check and the dispatcher that the menu item goes through.
    case Qt::Key_Escape:
      close();
      break;
    // Returns before accept(), leaving it to the base class whether an unknown key travels on to
    // the parent.
    default:
      QMainWindow::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace zv::gui
