// The command dispatcher: maps every command id of the menus, the
// toolbar and the display windows to its action.
#pragma once

class QWidget;

namespace zv {
class Clock;
class UserInterface;
struct Settings;
}  // namespace zv

namespace zv::gui {

// What the commands work on, from the running shell: its settings
// record, its UserInterface and the clock of its runs.
struct ShellContext {
  Settings& settings;
  UserInterface& ui;
  const Clock& clock;
};

// For a command received by `receiver` (a menu item of the main window,
// a display window's menu, a dialog's command without a control): in
// help mode it becomes a help request; otherwise the action runs.
// Returns false only for ids that are no command of the program, and
// for every id while no shell is running.
bool DispatchCommand(QWidget* receiver, int id);

// The action alone, with `owner` owning what it opens (the toolbar runs
// its buttons this way, after its own help processing), on the running
// shell's context. Exit always goes to the main window.
bool RunCommandAction(QWidget* owner, int id);

// Makes the dispatcher the one the dialogs pass their commands to, on
// the shell's context; null when the shell ends: the dialogs' commands
// then go nowhere.
void InstallCommandDispatcher(const ShellContext* context);

}  // namespace zv::gui
