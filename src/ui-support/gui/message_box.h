// One function for every message box of the program, with a seam so
// that tests answer boxes instead of showing them.
#pragma once

#include <functional>

#include "foundation/core/user_interface.h"

class QWidget;

namespace zv::gui {

// Shows a QMessageBox, modal to the window of `parent` (owned_windows.h),
// with the request's caption (kProgramCaption when empty), text +
// appended, buttons and icon; returns Ok only for OK.
MessageAnswer ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

// Test seam: while a hook is set, ShowMessageBox calls it instead of
// showing a box. Pass an empty function to remove it.
using MessageBoxHook = std::function<MessageAnswer(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace zv::gui
