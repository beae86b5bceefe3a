// The string-table message box: a text of the string table with a name
// appended, always captioned "ZORVIK". Used for every report of a
// dialog, window, icon or bitmap that cannot be made or loaded.
#pragma once

#include <string_view>

#include "foundation/core/user_interface.h"

class QWidget;

namespace zv::gui {

// Shows string `id` (0: the empty text) with `extra` (file-system bytes,
// may be empty) after one blank when the whole fits the 200-byte text
// buffer, owned by `owner`. Returns the button pressed (1 OK, 2 Cancel),
// or 0 after the stop box "Cannot load string." when the table has no
// such string.
int ShowStringMessage(QWidget* owner, int id, std::string_view extra,
                      MessageButtons buttons, MessageIcon icon);

// The resource-failure reports: 4001 (stop icon), 4003, 4004 and 4005
// (information icon).
void ReportCannotCreateDialog(QWidget* owner, std::string_view name);
void ReportCannotLoadIcon(std::string_view name);    // owner: active window
void ReportCannotLoadBitmap(std::string_view name);  // owner: active window
void ReportCannotCreateWindow(std::string_view title);

}  // namespace zv::gui
