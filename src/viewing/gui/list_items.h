// List-box lines of the browsing dialogs: shown decoded, kept as the
// Shift-JIS bytes they were built from (the bytes are what is chosen).
#pragma once

#include <string>
#include <vector>

class QAbstractItemView;
class QListWidget;
class QString;
class QVariant;
class QWidget;

namespace zv::gui {

void FillList(QListWidget* list, const std::vector<std::string>& lines);
// A line as a list shows it: decoded, without the line end a number
// token may carry.
QString ListLineText(const std::string& line);
// A line of a list model: Qt::DisplayRole its text, Qt::UserRole its
// Shift-JIS bytes; nothing for another role.
QVariant ListLineData(const std::string& line, int role);
// The bytes of the selected line (its Qt::UserRole data); empty when none
// is selected.
std::string SelectedLine(const QAbstractItemView* list);

// The keys that move the selection (arrows, Page Up/Down, Home, End)
// work the list of `dialog` wherever the focus is in the dialog (on the
// dialog itself, on one of its buttons); Enter stays with the dialog,
// which runs its default button. Call it once the controls are built.
void LetListTakeMoveKeys(QWidget* dialog, QAbstractItemView* list);

}  // namespace zv::gui
