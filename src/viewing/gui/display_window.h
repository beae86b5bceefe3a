// The display windows: "ROV_MsgDump" (one message, "メッセージ表示",
// menu "表示終了" 4001) and "ROV_LogDump" (the capture log, "ログファイル
// ダンプ表示", "表示終了" 4000). Both draw the one display file with the
// fixed-pitch face, at most 32 lines from the shared top, and scroll by
// the shared rules; each paint shows the file's current content.
#pragma once

#include <QMainWindow>

#include "viewing/core/display_scroll.h"

class QScrollBar;

namespace zv::gui {

class DisplayView;

class DisplayWindow : public QMainWindow {
  Q_OBJECT
 public:
  // path: the display file. The window deletes itself when closed.
  DisplayWindow(DisplayKind kind, QString path, QWidget* owner);

  DisplayKind kind() const { return kind_; }
  QScrollBar* scrollBar() const { return bar_; }
  QWidget* view() const;
  // One scroll input by the shared rules; then the thumb follows top.
  void ApplyInput(ScrollInput input, std::int64_t thumb = 0);
  // The "表示終了" command id of this kind of window.
  int CloseCommand() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class DisplayView;
  void UpdateScrollBar();
  void OnBarAction(int action);
  void OnCommand();

  DisplayKind kind_;
  QString path_;
  DisplayView* view_ = nullptr;
  QScrollBar* bar_ = nullptr;
};

// Creates, shows maximized and paints one display window owned by the
// top-level window of `owner`; null after message 4005 with the caption
// when the platform cannot make the window.
DisplayWindow* OpenDisplayWindow(DisplayKind kind, QWidget* owner);

// Test seam: while set, display windows cannot be created.
void SetDisplayWindowCreationFailsForTest(bool fail);

// The message-display window on the display file (built just before);
// null when it cannot be created.
DisplayWindow* OpenMessageDisplay(QWidget* owner);

}  // namespace zv::gui
