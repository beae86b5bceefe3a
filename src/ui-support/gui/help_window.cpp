/*
 * Builds the help window from a button bar template and a text browser, and sends bar buttons and
 * shortcut keys alike through Command, which lets help mode take them first. The browser keeps the
 * topic history and its signals enable the back and forward buttons. Closing only hides the
 * window, so the history survives until the object is deleted; the size is saved on each hide and
 * read back in the constructor.
 */
#include "ui-support/gui/help_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui-support/core/help_templates.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/user_settings.h"

namespace zv::gui {

namespace {

constexpr char kSizeKey[] = "HelpWindow/Size";

// The action belongs to `window`; adding it there is what makes its shortcuts work while that
// window is active.
QAction* AddKeys(QWidget* window, const QList<QKeySequence>& keys) {
  auto* action = new QAction(window);
  action->setShortcuts(keys);
  window->addAction(action);
  return action;
}

// Escape on the keypad counts too; with Shift, Ctrl or Alt it does not.
bool IsPlainEscape(const QKeyEvent* key) {
  return key->key() == Qt::Key_Escape &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

HelpFrame::HelpFrame() {
  setObjectName(QStringLiteral("HELPWINDOW"));
  setWindowTitle(QStringLiteral("ZORVIK ヘルプ"));
  SetHelpContext(this, kHelpHelpWindow);

  bar_ = new QWidget(this);
  const BuiltControls built = BuildControls(HelpBarTemplate(), bar_);
  // With the height fixed, all extra height goes to the browser when the window is resized.
  bar_->setFixedHeight(bar_->height());
  // A child widget does not paint its palette's background unless this is set, so the grey needs
  // it.
  bar_->setAutoFillBackground(true);
  QPalette grey = bar_->palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  bar_->setPalette(grey);
  ConnectCommands(HelpBarTemplate(), built, this,
                  [this](int id) { Command(id); });

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HELPTEXT"));
  browser_->setOpenLinks(true);
  // Links are followed inside the browser; none is handed to the desktop's web browser.
  browser_->setOpenExternalLinks(false);
  browser_->setFont(UiFont());
  browser_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  layout->addWidget(browser_, 1);

  // Both buttons must exist in the template, since they are used without a null test. They start
  // disabled because no topic has been read yet.
  QWidget* back = built.Get(kHelpBackButton);
  QWidget* forward = built.Get(kHelpForwardButton);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back,
          &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward,
          &QWidget::setEnabled);
  connect(AddKeys(this, {QKeySequence(Qt::ALT | Qt::Key_Left),
                         QKeySequence(Qt::Key_Back)}),
          &QAction::triggered, this, [this] { Command(kHelpBackButton); });
  connect(AddKeys(this, {QKeySequence(Qt::ALT | Qt::Key_Right),
                         QKeySequence(Qt::Key_Forward)}),
          &QAction::triggered, this, [this] { Command(kHelpForwardButton); });
  connect(AddKeys(this, {QKeySequence(Qt::CTRL | Qt::Key_W)}),
          &QAction::triggered, this, &QWidget::close);

  // Without a stored value toSize() gives an invalid size, and a stored width or height of 0
  // counts as empty; both lead to 640 x 480.
  const QSize size = OpenUserSettings()->value(kSizeKey).toSize();
  resize(size.isValid() && !size.isEmpty() ? size : QSize(640, 480));
  // It opens in the middle of the screen, whole (the window manager's
  // own choice could put its lower edge off the screen).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Needs the size set just above. On a free area of 1920 x 1040 at (0, 0), a 640 x 480 window
    // goes to (640, 280).
    QRect place(QPoint(0, 0), this->size());
    place.moveCenter(screen->availableGeometry().center());
    move(place.topLeft());
  }
  setFocusProxy(browser_);
}

// A window deleted while still showing saves its size here, because the base destructor no longer
// reaches our hideEvent.
HelpFrame::~HelpFrame() {
  if (isVisible()) RememberSize();
}

void HelpFrame::Command(int id) {
  // Must come first: in help mode the button opens this window's own help topic instead of acting.
  if (HelpTakesCommand(this)) return;
  switch (id) {
    case kHelpContentsButton:
      ShowHelp(this, HelpCommand::Contents);
      break;
    case kHelpBackButton:
      browser_->backward();
      break;
    case kHelpForwardButton:
      browser_->forward();
      break;
    default:
      break;
  }
}

// Gets the keys that the browser has not used; Escape pressed in the browser itself is caught by
// eventFilter.
void HelpFrame::keyPressEvent(QKeyEvent* event) {
  if (IsPlainEscape(event)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The browser keeps Escape for itself; the window takes it first.
bool HelpFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == browser_ && event->type() == QEvent::KeyPress &&
      IsPlainEscape(static_cast<QKeyEvent*>(event))) {
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void HelpFrame::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  RememberSize();
}

void HelpFrame::RememberSize() const {
  // A maximized, minimized or full-screen size is not the user's chosen one, so the last normal
  // size stays stored.
  if (isMaximized() || isMinimized() || isFullScreen()) return;
  OpenUserSettings()->setValue(kSizeKey, size());
}

}  // namespace zv::gui
