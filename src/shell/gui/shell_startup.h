// Start-up and shutdown of the desktop program around its event loop.
#pragma once

#include <memory>
#include <string>

#include <QString>

#include "foundation/core/clock.h"
#include "shell/gui/command_dispatcher.h"
#include "shell/gui/desktop_ui.h"
#include "shell/gui/shell_window.h"

namespace zv {
class Clock;
struct Settings;
}  // namespace zv

namespace zv::gui {

// Fills `settings` for the start-up directory start_dir; a first run
// whose settings file cannot be written is told in a box.
// Then the program claims the workspace: it holds the desktop lock of
// the start-up directory and of the work directory while it runs, so
// that a second desktop program there says "この作業フォルダーではすでに
// ZORVIKが実行中です" and ends (false) instead of sharing the display
// file. Last the files an interrupted run was writing are cut back, and
// said so.
bool LoadStartupSettings(Settings& settings, const Clock& clock,
                         const std::string& start_dir);

// The box of a second desktop program in a workspace.
MessageBoxRequest AlreadyRunningBox();

// The running shell: the desktop UserInterface and the main window,
// with the command dispatcher installed on the shell's context (the
// program's settings record `settings`, the desktop UserInterface, the
// clock of the runs: `run_clock`, or the computer's when null). Ending it
// (destruction) closes the window and takes the dispatcher out again.
class Shell {
 public:
  explicit Shell(Settings& settings, const Clock* run_clock = nullptr);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  ShellWindow& window() { return *window_; }
  DesktopUi& ui() { return ui_; }
  const ShellContext& context() const { return context_; }

 private:
  DesktopUi ui_;
  SystemClock system_clock_;
  ShellContext context_;
  std::unique_ptr<ShellWindow> window_;
};

// The help document of a program installed under any prefix: when the
// program's folder holds none, the data directory at its place relative
// to `program_dir` is used if it holds one.
void FindInstalledHelp(const QString& program_dir);

// At exit: the index files and the display file leave the work
// directory of `settings`, and the workspace is let go.
void RemoveWorkFilesAtExit(const Settings& settings);

}  // namespace zv::gui
