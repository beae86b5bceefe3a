// A UserInterface for a thread other than the window thread: every call
// is passed to the window thread's own interface and waited for, so a
// box asked for by a worker's thread (an import's, an export's) is shown
// and answered there.
#pragma once

#include "foundation/core/user_interface.h"

namespace zv::gui {

class GuiThreadUi : public UserInterface {
 public:
  explicit GuiThreadUi(UserInterface& target) : target_(target) {}

  MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
  void SetWaitCursor(bool on) override;
  void EnableLogCommands(bool enabled) override;
  void SetInfoField(InfoField field, std::string_view text) override;

 private:
  UserInterface& target_;
};

}  // namespace zv::gui
