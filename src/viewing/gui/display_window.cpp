#include "viewing/gui/display_window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include "settings/core/settings.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/sjis_codec.h"
#include "ui-support/gui/string_message.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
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

bool& CreationFailsForTest() {
  static bool fails = false;
  return fails;
}

// One wheel step (15 degrees) scrolls by this many Down or Up inputs.
constexpr int kWheelStep = 120;
constexpr int kLinesPerWheelStep = 3;

// Where a display window stands when it is not maximized: at the point
// (10, 10) of the owner's client area with 300 × 230 pixels at 96 dpi,
// moved into the screen's free area so that its caption can be reached.
QRect NormalPlace(const QWidget* top, const QRect& available) {
  const double scale = DialogUnitPixels(top) / 2.0;
  const QSize size(static_cast<int>(std::lround(300 * scale)),
                   static_cast<int>(std::lround(230 * scale)));
  const QPoint corner = top ? top->mapToGlobal(QPoint(10, 10))
                            : available.topLeft() + QPoint(10, 10);
  const int x = std::max(
      available.left(),
      std::min(corner.x(), available.x() + available.width() - size.width()));
  const int y = std::max(
      available.top(),
      std::min(corner.y(), available.y() + available.height() - size.height()));
  return QRect(QPoint(x, y), size);
}

}  // namespace

void SetDisplayWindowCreationFailsForTest(bool fail) {
  CreationFailsForTest() = fail;
}

DisplayWindow::DisplayWindow(DisplayKind kind, QString path, QWidget* owner)
    : QMainWindow(owner, Qt::Window), kind_(kind), path_(QStringToFs(path)) {
  setObjectName(ClassName(kind));
  setWindowTitle(Caption(kind));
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
  bar_->setTracking(false);
  bar_->setFocusPolicy(Qt::NoFocus);
  // Qt's own scroll-bar menu would move the thumb past the scroll rules.
  bar_->setContextMenuPolicy(Qt::PreventContextMenu);
  // The wheel over the text or the bar goes to the window: the bar's own
  // handling would move the thumb away from top.
  bar_->installEventFilter(this);
  view_->installEventFilter(this);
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
  const int range = static_cast<int>(std::min<std::int64_t>(max, INT_MAX));
  const QSignalBlocker block(bar_);
  bar_->setRange(0, range);
  bar_->setPageStep(static_cast<int>(
      std::clamp<std::int64_t>(scroll.page_lines, 1, INT_MAX)));
  bar_->setValue(static_cast<int>(std::min<std::int64_t>(scroll.top, range)));
  bar_->setSliderPosition(bar_->value());
  bar_->setVisible(range > 0);  // a range of 0 ... 0 hides the bar
}

void DisplayWindow::ApplyInput(ScrollInput input, std::int64_t thumb) {
  DisplayScroll& scroll = SharedDisplayScroll();
  const ScrollStep step = ApplyScroll(scroll, kind_, input, thumb);
  if (step.moved) {
    scroll.top = step.top;
    const std::int64_t pixels = step.lines * scroll.line_height;
    // The pixels already drawn move; a jump of more than a page repaints
    // the whole area.
    if (step.lines != 0 && std::abs(step.lines) <= scroll.page_lines &&
        std::abs(pixels) < view_->height())
      view_->scroll(0, static_cast<int>(pixels));
    else
      view_->update();
  }
  UpdateScrollBar();
}

void DisplayWindow::OnBarAction(int action) {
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
  wheel_ += event->angleDelta().y();
  // A fine-grained wheel (a touchpad) adds up to whole steps.
  for (; wheel_ >= kWheelStep; wheel_ -= kWheelStep)
    for (int i = 0; i < kLinesPerWheelStep; ++i) ApplyInput(ScrollInput::KeyUp);
  for (; wheel_ <= -kWheelStep; wheel_ += kWheelStep)
    for (int i = 0; i < kLinesPerWheelStep; ++i)
      ApplyInput(ScrollInput::KeyDown);
  event->accept();
}

bool DisplayWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == bar_ || watched == view_) && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void DisplayWindow::contextMenuEvent(QContextMenuEvent* event) {
  view_->ForgetOldMarks();
  QMenu menu(this);
  std::size_t next = 0;
  for (const DisplayMenuItem& item : kDisplayMenu) {
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu_actions_[next++];
    if (item.id == kDisplayCopy)
      action->setEnabled(!view_->selection().empty());
    if (item.id == kDisplaySelectAll)
      action->setEnabled(SharedDisplayScroll().length > 0);
    menu.addAction(action);
  }
  menu.exec(event->globalPos());
}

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

bool DisplayWindow::ComfortKey(QKeyEvent* event) {
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::Find)) {
    OpenFindBar();
  } else if (event->key() == Qt::Key_F3 &&
             (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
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
    case Qt::Key_Escape:
      close();
      break;
    default:
      QMainWindow::keyPressEvent(event);
      return;
  }
  event->accept();
}

DisplayWindow* OpenDisplayWindow(DisplayKind kind, QWidget* owner) {
  QWidget* top = owner ? owner->window() : nullptr;
  auto* window =
      new DisplayWindow(kind, FsToQString(DisplayFilePath(AppSettings())), top);
  QScreen* screen = top ? top->screen() : QGuiApplication::primaryScreen();
  const QRect available =
      screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
  // The normal place first, then maximized: restoring gives that place
  // with the caption on the screen.
  const QRect place = NormalPlace(top, available);
  window->resize(place.size());
  window->move(place.topLeft());
  // The platform window is made here, so that a failure is reported
  // instead of leaving a window that never shows.
  (void)window->winId();
  if (CreationFailsForTest() || window->windowHandle() == nullptr ||
      window->windowHandle()->handle() == nullptr) {
    delete window;
    ReportCannotCreateWindow(Caption(kind).toStdString());
    return nullptr;
  }
  window->showMaximized();
  window->activateWindow();
  // Paint at once: the first paint sets H and P for the scroll rules.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  window->view()->repaint();
  return window;
}

DisplayWindow* OpenMessageDisplay(QWidget* owner) {
  return OpenDisplayWindow(DisplayKind::Message, owner);
}

DisplayWindow* OpenMessageDisplayFinding(QWidget* owner, const QString& word) {
  DisplayWindow* window = OpenMessageDisplay(owner);
  if (window != nullptr) window->FindWord(word);
  return window;
}

}  // namespace zv::gui
