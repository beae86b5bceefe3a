// How dialogs, boxes and the other windows of the program stand to the
// window that owns them, as owned windows did on the old platform.
//
// Rules:
// - a dialog or box with an owner is modal to its owner's window only
//   (Qt::WindowModal): the owner and the owner's owners take no input
//   while it is open; every other window (a display window, the help
//   window) keeps working. A dialog without an owner is modal to the
//   whole program;
// - a dialog or box is transient for its owner (its Qt parent) and asks
//   for no minimize or maximize button. Some window managers draw a
//   minimize button on every window all the same, and minimizing a
//   transient window takes its owners along, which hid the whole
//   program: a dialog minimized anyway comes back at once, its owners
//   with it;
// - an owned top-level window that is not a dialog (the display
//   windows) belongs to its owner (it closes with it) but is never
//   transient for it, so that the owner's dialogs never block it.
#pragma once

class QApplication;
class QDialog;

namespace zv::gui {

// Sets `dialog` up by the rules for the owner it has (its parent):
// modality, window buttons, coming back when minimized. Call it before
// the dialog is first shown.
void MakeOwnedDialog(QDialog& dialog);

// Installs the rule for owned windows that are not dialogs (once;
// SetUpApplication does it).
void InstallOwnedWindowRule(QApplication& app);

}  // namespace zv::gui
