/*
 * Keeps what each call passed in public members that tests read back; message boxes are answered
 * from the front of a queue, then by the default.
 */
#include "support/core/recording_ui.h"

namespace zv::test {

MessageAnswer RecordingUi::ShowMessage(const MessageBoxRequest& request) {
  boxes.push_back(request);
  if (answers.empty()) return default_answer;
  MessageAnswer a = answers.front();
  answers.pop_front();
  return a;
}

void RecordingUi::SetWaitCursor(bool on) { wait_cursor.push_back(on); }

void RecordingUi::EnableLogCommands(bool enabled) {
  log_commands.push_back(enabled);
}

void RecordingUi::SetInfoField(InfoField field, std::string_view text) {
  fields[field] = std::string(text);
}

}  // namespace zv::test
