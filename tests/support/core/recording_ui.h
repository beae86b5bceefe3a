// A UserInterface for tests: records every call and answers message
// boxes from a script (Ok when the script has run out, unless told).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/user_interface.h"

namespace zv::test {

class RecordingUi : public UserInterface {
 public:
  MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
  void SetWaitCursor(bool on) override;
  void EnableLogCommands(bool enabled) override;
  void SetInfoField(InfoField field, std::string_view text) override;

  // Answers for the next boxes, in order.
  std::deque<MessageAnswer> answers;
  MessageAnswer default_answer = MessageAnswer::Ok;

  std::vector<MessageBoxRequest> boxes;
  std::vector<bool> wait_cursor;            // every SetWaitCursor call
  std::vector<bool> log_commands;           // every EnableLogCommands call
  std::map<InfoField, std::string> fields;  // last text of each field
};

}  // namespace zv::test
