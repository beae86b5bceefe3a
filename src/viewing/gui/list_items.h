// List-box lines of the browsing dialogs: shown decoded, kept as the
// Shift-JIS bytes they were built from (the bytes are what is chosen).
#pragma once

#include <string>
#include <vector>

class QListWidget;

namespace zv::gui {

void FillList(QListWidget* list, const std::vector<std::string>& lines);
// The bytes of the selected line; empty when none is selected.
std::string SelectedLine(const QListWidget* list);

}  // namespace zv::gui
