/*
 * Keeps one process-wide window pointer, null until set, and never deletes the window.
 */
#include "ui-support/gui/app_context.h"

namespace zv::gui {

namespace {
QWidget* g_main_window = nullptr;
}  // namespace

QWidget* MainWindow() { return g_main_window; }

void SetMainWindow(QWidget* window) { g_main_window = window; }

}  // namespace zv::gui
