// Placeholder for commands whose window is not built yet: says so.
#pragma once

class QWidget;

namespace zv::gui {
int ShowNotBuiltYet(QWidget* owner, const char* what);
}
