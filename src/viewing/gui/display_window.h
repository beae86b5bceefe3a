// The display windows: "ROV_MsgDump" (one message, "メッセージ表示",
// menu "表示終了" 4001) and "ROV_LogDump" (the capture log, "ログファイル
// ダンプ表示", "表示終了" 4000). Both draw the one display file with the
// fixed-pitch face, every line of the page from the shared top, and
// scroll by the shared rules; each paint shows the file's current
// content.
//
// Rules beyond the scroll rules:
// - a window opens at the point (10, 10) of its owner's client area,
//   300 × 230 pixels at 96 dpi (scaled as the dialog unit is), kept on
//   the screen, and is then maximized (without a window manager that
//   maximizes, it takes the screen's free area itself); restoring it
//   gives that place;
// - one wheel step over the window or its bar runs the Down or Up rule
//   three times; the thumb always stands at top;
// - lines are selected with the mouse, Shift+Up/Down and Ctrl+A, and
//   copied as text (Ctrl+C, the context menu's "コピー");
// - Ctrl+F opens the find bar; F3 / Shift+F3 find the next / previous
//   match, which is shown as the line below the top line and marked.
#pragma once

#include <string>

#include <QMainWindow>

#include "viewing/core/display_find.h"
#include "viewing/core/display_scroll.h"

class QAction;
class QRect;
class QScrollBar;

namespace zv::gui {

class DisplayView;
class FindBar;

class DisplayWindow : public QMainWindow {
  Q_OBJECT
 public:
  // path: the display file. The window deletes itself when closed.
  DisplayWindow(DisplayKind kind, QString path, QWidget* owner);

  DisplayKind kind() const { return kind_; }
  QScrollBar* scrollBar() const { return bar_; }
  QWidget* view() const;
  DisplayView* displayView() const { return view_; }
  FindBar* findBar() const { return find_bar_; }
  const std::string& display_path() const { return path_; }
  // One scroll input by the shared rules; then the thumb follows top.
  void ApplyInput(ScrollInput input, std::int64_t thumb = 0);
  // The "表示終了" command id of this kind of window.
  int CloseCommand() const;
  // Sets the bar's range and page and puts the thumb at top.
  void UpdateScrollBar();

  // The selected lines as text (line ends "\n"); empty without one.
  QString SelectedText() const;
  // Puts SelectedText() on the clipboard.
  void CopySelection();
  void SelectAll();
  // Opens the find bar with `word` and finds it from the top line on.
  void FindWord(const QString& word);
  // The bar's word, from the last match on (or from the top line).
  void Find(FindDirection direction);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnBarAction(int action);
  void OnCommand();
  void OnMenuCommand(int id);
  bool ComfortKey(QKeyEvent* event);
  void ExtendSelection(int lines);
  void OpenFindBar();
  void ShowMatchLine(std::int64_t line);
  std::uint64_t FindStart(FindDirection direction) const;

  DisplayKind kind_;
  std::string path_;
  DisplayView* view_ = nullptr;
  QScrollBar* bar_ = nullptr;
  FindBar* find_bar_ = nullptr;
  std::vector<QAction*> menu_actions_;
  int wheel_ = 0;  // eighths of a degree not yet turned into steps
};

// The platform's making of a window's native window, as the opening of a
// display window checks it: the real one asks for the native window and
// looks at its handle; a test passes one that refuses.
class WindowCreation {
 public:
  virtual ~WindowCreation() = default;
  virtual bool Made(QWidget& window) const;
};

// Creates, shows maximized and paints one display window on
// `display_file`, owned by the top-level window of `owner`; null after message
// 4005 with the caption when the platform cannot make the window (creation:
// none, the real platform).
DisplayWindow* OpenDisplayWindow(DisplayKind kind, QWidget* owner,
                                 const std::string& display_file,
                                 const WindowCreation* creation = nullptr);

// Where a display window owned by `top` stands when it is not maximized:
// its frame's corner at the point (10, 10) of the owner's client area
// (below a menu bar), 300 × 230 pixels at 96 dpi, moved into the
// screen's free area `available` so that its caption can be reached.
QRect DisplayWindowNormalPlace(const QWidget* top, const QRect& available);

// The message-display window on the display file (built just before);
// null when it cannot be created.
DisplayWindow* OpenMessageDisplay(QWidget* owner,
                                  const std::string& display_file,
                                  const WindowCreation* creation = nullptr);

// The same with the find bar open on `word` and its first match found
// and marked ("見つかりません" in the bar when the message lacks it): for
// a search that opens the message it found.
DisplayWindow* OpenMessageDisplayFinding(QWidget* owner,
                                         const std::string& display_file,
                                         const QString& word);

}  // namespace zv::gui
