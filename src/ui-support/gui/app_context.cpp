#include "ui-support/gui/app_context.h"

#include <QApplication>
#include <QCursor>

#include "ui-support/gui/message_box.h"

namespace zv::gui {

namespace {

class PlainUi : public UserInterface {
 public:
  MessageAnswer ShowMessage(const MessageBoxRequest& request) override {
    return ShowMessageBox(MainWindow(), request);
  }
  void SetWaitCursor(bool on) override {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  void EnableLogCommands(bool) override {}
  void SetInfoField(InfoField, std::string_view) override {}
};

UserInterface* g_ui = nullptr;
QWidget* g_main_window = nullptr;

}  // namespace

UserInterface& AppUi() {
  static PlainUi plain;
  return g_ui ? *g_ui : plain;
}

void SetAppUi(UserInterface* ui) { g_ui = ui; }

QWidget* MainWindow() { return g_main_window; }

void SetMainWindow(QWidget* window) { g_main_window = window; }

}  // namespace zv::gui
