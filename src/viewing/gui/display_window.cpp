#include "viewing/gui/display_window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include "settings/core/settings.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"
#include "ui-support/gui/string_message.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"

namespace zv::gui {

// The client area: draws the page of the display file at the shared top.
class DisplayView : public QWidget {
 public:
  explicit DisplayView(DisplayWindow* window)
      : QWidget(window), window_(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    DisplayScroll& scroll = SharedDisplayScroll();
    const DisplayIndex& index = SharedDisplayIndex();
    const auto lines =
        ReadDisplayLines(QStringToFs(window_->path_), index, scroll.top,
                         std::min(kMaxPaintLines, scroll.length - scroll.top));
    // A display file that cannot be opened leaves the area blank and H,
    // P and L as they were.
    if (!lines) return;
    const QFont font = FixedPitchFont();
    const QFontMetrics metrics(font);
    scroll.line_height = metrics.lineSpacing();
    scroll.page_lines =
        PageLinesFor(window_->frameGeometry().bottom() + 1, scroll.line_height);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setPen(Qt::black);
    int y = 0;
    for (const std::string& line : *lines) {
      const QString text = SjisToQString(line);
      const int width = metrics.horizontalAdvance(text);
      painter.fillRect(0, y, width, metrics.lineSpacing(), Qt::white);
      painter.drawText(0, y + metrics.ascent(), text);
      y += metrics.lineSpacing();
    }
    window_->UpdateScrollBar();
  }

 private:
  DisplayWindow* window_;
};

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

}  // namespace

void SetDisplayWindowCreationFailsForTest(bool fail) {
  CreationFailsForTest() = fail;
}

DisplayWindow::DisplayWindow(DisplayKind kind, QString path, QWidget* owner)
    : QMainWindow(owner, Qt::Window), kind_(kind), path_(std::move(path)) {
  setObjectName(ClassName(kind));
  setWindowTitle(Caption(kind));
  setAttribute(Qt::WA_DeleteOnClose);
  SetHelpContext(this,
                 kind == DisplayKind::LogDump ? kHelpLogDump : kHelpMsgDump);
  QAction* close_action = menuBar()->addAction(QStringLiteral("表示終了"));
  close_action->setObjectName(QStringLiteral("ctl%1").arg(CloseCommand()));
  connect(close_action, &QAction::triggered, this, &DisplayWindow::OnCommand);

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new DisplayView(this);
  bar_ = new QScrollBar(Qt::Vertical, central);
  bar_->setObjectName(QStringLiteral("DisplayScrollBar"));
  bar_->setTracking(false);
  bar_->setFocusPolicy(Qt::NoFocus);
  // Qt's own scroll-bar menu would move the thumb past the scroll rules.
  bar_->setContextMenuPolicy(Qt::NoContextMenu);
  bar_->setRange(0, 0);
  bar_->hide();
  layout->addWidget(view_, 1);
  layout->addWidget(bar_);
  setCentralWidget(central);
  connect(bar_, &QScrollBar::actionTriggered, this,
          &DisplayWindow::OnBarAction);
  connect(bar_, &QScrollBar::sliderReleased, this, [this] {
    ApplyInput(ScrollInput::BarThumbReleased, bar_->sliderPosition());
  });
  setGeometry(10, 10, 300, 230);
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

void DisplayWindow::UpdateScrollBar() {
  const DisplayScroll& scroll = SharedDisplayScroll();
  const std::int64_t max = ScrollRangeMax(scroll);
  const int range = static_cast<int>(std::min<std::int64_t>(max, INT_MAX));
  const QSignalBlocker block(bar_);
  bar_->setRange(0, range);
  bar_->setPageStep(static_cast<int>(
      std::clamp<std::int64_t>(scroll.page_lines, 1, INT_MAX)));
  bar_->setValue(static_cast<int>(std::min<std::int64_t>(scroll.top, range)));
  bar_->setVisible(range > 0);  // a range of 0 ... 0 hides the bar
}

void DisplayWindow::ApplyInput(ScrollInput input, std::int64_t thumb) {
  DisplayScroll& scroll = SharedDisplayScroll();
  const ScrollStep step = ApplyScroll(scroll, kind_, input, thumb);
  if (step.moved) {
    scroll.top = step.top;
    const std::int64_t pixels = step.lines * scroll.line_height;
    // Only the band of the 32 drawn lines moves: moving the whole area
    // would push a 33rd line into view, or pull the blank below the band
    // into the 32nd line.
    const QRect band = view_->rect().intersected(
        QRect(0, 0, view_->width(),
              static_cast<int>(std::min<std::int64_t>(
                  kMaxPaintLines * scroll.line_height, view_->height()))));
    // A jump of more than a page repaints the whole area.
    if (step.lines != 0 && std::abs(step.lines) <= scroll.page_lines &&
        std::abs(pixels) < band.height())
      view_->scroll(0, static_cast<int>(pixels), band);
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

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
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
  // The platform window is made here, so that a failure is reported
  // instead of leaving a window that never shows.
  (void)window->winId();
  if (CreationFailsForTest() || window->windowHandle() == nullptr ||
      window->windowHandle()->handle() == nullptr) {
    delete window;
    ReportCannotCreateWindow(Caption(kind).toStdString());
    return nullptr;
  }
  // Maximized as asked; the screen's size also stands as its normal size,
  // for a desktop whose window manager does not maximize.
  if (QScreen* screen = top ? top->screen() : QGuiApplication::primaryScreen())
    window->setGeometry(screen->availableGeometry());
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

}  // namespace zv::gui
