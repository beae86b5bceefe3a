// The two commands on the capture log from the desktop: choosing one
// with Qt's open-file dialog (10057) and running the extraction (10062).
#pragma once

class QWidget;

namespace zv {
class Clock;
class UserInterface;
struct Settings;
}  // namespace zv

namespace zv::gui {

// What the two commands work on, handed down by the shell: its
// settings record, its UserInterface and the clock of the run's backup
// names.
struct DesktopRunContext {
  Settings& settings;
  UserInterface& ui;
  const Clock& clock;
};

// "ログファイル任意指定": starts in the log directory, existing files
// only; the chosen log goes to field 10000 and enables the log commands.
// Returns whether a log was chosen.
bool SelectCaptureLogFromDesktop(QWidget* owner,
                                 const DesktopRunContext& context);

// The extraction run with real message boxes and the wait cursor,
// synchronous: no window event is handled while the scans run.
int RunExtractionFromDesktop(QWidget* owner, const DesktopRunContext& context);

}  // namespace zv::gui
