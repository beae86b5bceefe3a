/*
 * Keeps the help mode, its cursor, the hook and the help window in one shared state, which the
 * application-wide event filter and the public functions both read and change. Keys seen by the
 * filter switch help mode or post a request; a command caught by HelpTakesCommand posts one too. A
 * posted request finds the widget's context once the event loop runs and calls ShowHelp, which
 * picks the topic file and shows it in the single HelpFrame. The keys work only after
 * InstallHelpProcessing.
 */
#include "ui-support/gui/help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "ui-support/gui/help_window.h"

namespace zv::gui {

namespace {

constexpr char kContextProperty[] = "zvHelpContext";

struct HelpState {
  bool mode = false;
  // Follows the Escape key whether or not help mode is on; HelpTakesCommand reads it to swallow a
  // command without opening help.
  bool escape_down = false;
  // True while our override cursor is on Qt's cursor stack, so that it is pushed and popped
  // exactly once.
  bool cursor_set = false;
  QCursor cursor{Qt::WhatsThisCursor};
  HelpHook hook;
  QString dir_override;
  // Becomes null by itself when the window is deleted, and EnsureHelpWindow then makes a new one.
  QPointer<HelpFrame> window;
};

HelpState& State() {
  static HelpState state;
  return state;
}

// The search also goes down into child windows, so a bar counts only if `w` itself is its window.
bool HasMenuBar(const QWidget* w) {
  if (w == nullptr) return false;
  for (const QMenuBar* bar : w->findChildren<QMenuBar*>())
    if (bar->window() == w && !bar->isHidden()) return true;
  return false;
}

bool HasDocument(const QString& dir) {
  return !dir.isEmpty() &&
         QFileInfo(QDir(dir).filePath("contents.html")).isFile();
}

HelpFrame* EnsureHelpWindow() {
  HelpState& s = State();
  if (!s.window) s.window = new HelpFrame;  // a window of its own, never owned
  return s.window;
}

// The application-wide part of help: F1, Shift+F1, Escape and
// activation changes.
class HelpProcessor : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent*>(event));
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
          State().escape_down = false;
        break;
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
        // Qt passes activation events on to child widgets as well; only the one for the window
        // itself counts here.
        if (watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
          SetHelpMode(false);
          // A key let go in another program's window never reaches us.
          State().escape_down = false;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Returns true to swallow the key. Modifiers other than Shift, Ctrl and Alt are masked out and
  // do not matter.
  static bool KeyPress(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods =
        key->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key->key() == Qt::Key_Escape) {
      State().escape_down = true;
      if (!HelpModeOn()) return false;
      SetHelpMode(false);
      // Escape in help mode runs nothing; an open menu still closes.
      return QApplication::activePopupWidget() == nullptr;
    }
    if (key->key() != Qt::Key_F1) return false;
    // Holding F1 down asks for help once; the repeats are swallowed.
    if (key->isAutoRepeat()) return true;
    if (mods == Qt::ShiftModifier) {
      // Without a menu bar Shift+F1 starts nothing, but the key is still swallowed.
      if (HasMenuBar(QApplication::activeWindow())) SetHelpMode(true);
      return true;
    }
    if (mods != Qt::NoModifier) return false;
    // F1 on an open menu: the highlighted item opens its help.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menu != nullptr && menu->activeAction() != nullptr) {
      SetHelpMode(true);
      QAction* item = menu->activeAction();
      // The item is triggered from the event loop, after the menu has closed, with help mode still
      // on so that its command can be caught. With the item as context, the call is dropped if the
      // item is deleted first.
      QTimer::singleShot(0, item, [item] { item->trigger(); });
      menu->close();
      return true;
    }
    SetHelpMode(false);
    PostHelpRequest(QApplication::activeWindow());
    return true;
  }
};

}  // namespace

void SetHelpHook(HelpHook hook) { State().hook = std::move(hook); }

QWidget* HelpWindow() { return State().window; }

QTextBrowser* HelpBrowser() {
  return State().window ? State().window->browser() : nullptr;
}

void SetHelpDocumentDir(const QString& dir) { State().dir_override = dir; }

// The override is returned unchecked; ShowHelp tests for the document itself. Otherwise a
// directory counts only if it holds contents.html.
QString HelpDocumentDir() {
  if (!State().dir_override.isEmpty()) return State().dir_override;
  const QString beside =
      QDir(QCoreApplication::applicationDirPath()).filePath("help");
  if (HasDocument(beside)) return beside;
#ifdef ZORVIK_DATADIR
  const QString installed =
      QDir(QStringLiteral(ZORVIK_DATADIR)).filePath("help");
  if (HasDocument(installed)) return installed;
#endif
  return {};
}

// Context 20017 gives "20017.html"; a context of 0 or less falls back to the contents.
QString HelpTopicFile(HelpCommand command, int context) {
  switch (command) {
    case HelpCommand::HelpOnHelp:
      return QStringLiteral("usage.html");
    case HelpCommand::Context:
      if (context > 0) return QStringLiteral("%1.html").arg(context);
      break;
    default:
      break;
  }
  return QStringLiteral("contents.html");
}

// A hook takes over every command, Quit included, before any window is made.
void ShowHelp(QWidget* owner, HelpCommand command, int context) {
  (void)owner;
  HelpState& s = State();
  if (s.hook) {
    s.hook(command, context);
    return;
  }
  if (command == HelpCommand::Quit) {
    QuitHelp();
    return;
  }
  HelpFrame* window = EnsureHelpWindow();
  QTextBrowser* browser = window->browser();
  const QString dir = HelpDocumentDir();
  QString file = QDir(dir).filePath(HelpTopicFile(command, context));
  // A number without its own topic still shows where to look.
  if (!QFileInfo(file).isFile()) file = QDir(dir).filePath("contents.html");
  if (!HasDocument(dir)) {
    browser->setPlainText(QStringLiteral(
        "ヘルプ文書が見つかりません。\nプログラムと同じ場所の help "
        "フォルダか、インストール先のデータディレクトリに置いてください。"));
  } else {
    browser->setSource(QUrl::fromLocalFile(file));
  }
  // show() alone would leave a minimized window minimized, so that state bit is cleared first and
  // a maximized state is kept.
  if (window->isMinimized())
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  browser->setFocus();
}

void QuitHelp() {
  HelpState& s = State();
  if (s.hook) {
    s.hook(HelpCommand::Quit, 0);
    return;
  }
  if (s.window) {
    // Closing first hides the window, which makes it save its size; the delete then clears the
    // QPointer.
    s.window->close();
    delete s.window.data();
  }
}

void SetHelpContext(QWidget* window, int context) {
  if (window != nullptr) window->setProperty(kContextProperty, context);
}

// Walks up the parents, across window borders too. A declared 0 counts as none, so the search goes
// on above it.
int HelpContextOf(const QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    const QVariant v = w->property(kContextProperty);
    if (v.isValid() && v.toInt() != 0) return v.toInt();
  }
  return 0;
}

void PostHelpRequest(QWidget* window) {
  // The widget may be deleted before the request runs; the pointer is then null and the contents
  // open instead.
  QPointer<QWidget> target(window);
  QTimer::singleShot(0, qApp, [target] {
    const int context = target ? HelpContextOf(target) : 0;
    if (context != 0)
      ShowHelp(target, HelpCommand::Context, context);
    else
      ShowHelp(target, HelpCommand::Contents);
  });
}

void InstallHelpProcessing(QApplication& app) {
  static HelpProcessor* processor = nullptr;
  if (processor != nullptr) return;
  processor = new HelpProcessor(&app);
  app.installEventFilter(processor);
}

bool HelpModeOn() { return State().mode; }

// May be called repeatedly with the same value: the cursor changes only when `cursor_set`
// disagrees with `on`.
void SetHelpMode(bool on) {
  HelpState& s = State();
  s.mode = on;
  if (on && !s.cursor_set) {
    QApplication::setOverrideCursor(s.cursor);
    s.cursor_set = true;
  } else if (!on && s.cursor_set) {
    QApplication::restoreOverrideCursor();
    s.cursor_set = false;
  }
}

void SetHelpCursor(const QCursor& cursor) {
  HelpState& s = State();
  s.cursor = cursor;
  // Replaces the cursor already showing without a second push, so one restore still removes it.
  if (s.cursor_set) QApplication::changeOverrideCursor(cursor);
}

bool HelpTakesCommand(QWidget* receiver) {
  if (!HelpModeOn()) return false;
  // Help mode ends before the request is posted, so one start of the mode catches one command.
  SetHelpMode(false);
  if (!State().escape_down) PostHelpRequest(receiver);
  return true;
}

}  // namespace zv::gui
