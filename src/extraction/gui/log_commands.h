// The two commands on the capture log from the desktop: choosing one
// with Qt's open-file dialog (10057) and running the extraction (10062).
#pragma once

class QWidget;

namespace zv {
class Clock;
}

namespace zv::gui {

// The clock of the run's backup names: the computer's clock unless set
// (tests set a fixed one; null returns to the computer's).
void SetRunClock(const Clock* clock);

// "ログファイル任意指定": starts in the log directory, existing files
// only; the chosen log goes to field 10000 and enables the log commands.
// Returns whether a log was chosen.
bool SelectCaptureLogFromDesktop(QWidget* owner);

// The extraction run with real message boxes and the wait cursor,
// synchronous: no window event is handled while the scans run.
int RunExtractionFromDesktop(QWidget* owner);

}  // namespace zv::gui
