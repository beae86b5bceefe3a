// The main window "ZORVIK" (class "ZORIRURER"): menu 2, the toolbar,
// the status line and the information panel docked inside and the
// window fitted round them; asks before it closes.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <optional>

#include "shell/core/status_rules.h"
#include "shell/gui/info_panel.h"
#include "shell/gui/status_line.h"
#include "shell/gui/toolbar.h"
#include "ui-support/gui/dialog_builder.h"

namespace zv {
struct Settings;
}

namespace zv::gui {

class ShellWindow : public QMainWindow, public PlacementQuery {
  Q_OBJECT
 public:
  // The menus and panels show the facts of `settings`, which must
  // outlive the window.
  explicit ShellWindow(const Settings& settings);
  ~ShellWindow() override;

  int PlacementCode() const override { return 0; }

  ToolbarPanel* toolbar() const { return toolbar_; }
  StatusLinePanel* status_line() const { return status_line_; }
  InfoPanel* info_panel() const { return info_panel_; }
  DockingFrame* frame() const { return frame_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnHover(QWidget* w);
  void ShowReady();
  void HoldFittedSize();
  void ReturnToRestoredPlace();
  void KeepRestoredPlace();

  DockingFrame* frame_ = nullptr;
  QPointer<ToolbarPanel> toolbar_;
  QPointer<StatusLinePanel> status_line_;
  QPointer<InfoPanel> info_panel_;
  HoverTracker hover_;
  QPointer<QWidget> pending_hover_;
  bool fitted_on_show_ = false;
  QPoint restored_place_;  // frame corner while neither maximized nor minimized
  std::optional<QPoint> restored_corner_;  // and of its client area
  int restore_moves_ = 0;  // moves left to reach it after a restore
};

}  // namespace zv::gui
