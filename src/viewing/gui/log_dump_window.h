// The log dump (command 10058): copies the capture log of the caller's
// settings record into its display file and opens one more "ROV_LogDump" window
// on it, owned by the main window. Entry point of the command dispatcher.
#pragma once

class QWidget;

namespace zv {
struct Settings;
}  // namespace zv

namespace zv::gui {

class WindowCreation;

// The new window, or null after "ログファイルを表示できません" when the
// capture log or the display file cannot be read or written (creation:
// as OpenDisplayWindow takes it).
QWidget* OpenLogDump(QWidget* owner, const Settings& settings,
                     const WindowCreation* creation = nullptr);

}  // namespace zv::gui
