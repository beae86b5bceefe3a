// Templates of the main window's three panels: the toolbar
// "TOPTOOLBAR", the status line "BOTTOMTOOLBAR" and the information
// panel "ZORVIKCLIENT".
#pragma once

#include "resources/core/dialog_template.h"

namespace zv {

const DialogTemplate& ToolbarTemplate();
const DialogTemplate& StatusLineTemplate();
const DialogTemplate& InfoPanelTemplate();

// The status line's one text field.
inline constexpr int kStatusFieldId = 10004;

}  // namespace zv
