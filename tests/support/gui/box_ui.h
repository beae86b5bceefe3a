// A UserInterface for the tests of a dialog that shows the core's boxes:
// they go to the message box seam (answered by the test's hook), the
// rest is dropped.
#pragma once

#include "foundation/core/user_interface.h"
#include "ui-support/gui/message_box.h"

namespace zv::test {

class BoxUi : public UserInterface {
 public:
  MessageAnswer ShowMessage(const MessageBoxRequest& request) override {
    return gui::ShowMessageBox(nullptr, request);
  }
  void SetWaitCursor(bool) override {}
  void EnableLogCommands(bool) override {}
  void SetInfoField(InfoField, std::string_view) override {}
};

}  // namespace zv::test
