// The only way the core talks to the user: message boxes, the wait
// cursor, the enabling of the log commands and the information fields.
// The desktop program implements it with widgets, zorvik-cli with the
// terminal, the tests with a recorder that answers from a script.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace zv {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Information, Exclamation, Question, Stop };

// Only Ok counts as consent; closing a box counts as Cancel.
enum class MessageAnswer { Ok = 1, Cancel = 2 };

// Caption "ZORVIK" is what a box "with no caption of its own" shows.
inline constexpr std::string_view kProgramCaption = "ZORVIK";

struct MessageBoxRequest {
  // Program texts are UTF-8 (they are never compared with file data);
  // what comes from files or the user is shown through `appended`.
  std::string caption;   // UTF-8; empty means kProgramCaption
  std::string text;      // UTF-8; "\n" separates lines
  std::string appended;  // file-system bytes shown right after text
                         // (a path or template name), may be empty
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

// A box of a caption and a text with its buttons and icon, nothing
// appended.
inline MessageBoxRequest MakeMessageBox(std::string caption, std::string text,
                                        MessageButtons buttons,
                                        MessageIcon icon) {
  MessageBoxRequest box;
  box.caption = std::move(caption);
  box.text = std::move(text);
  box.buttons = buttons;
  box.icon = icon;
  return box;
}

// The information fields the user sees; the desktop maps each to a
// control of its information panel.
enum class InfoField {
  CaptureLog,       // selected capture log (file-system bytes)
  AccumulationDir,  // accumulation directory (file-system bytes)
  SystemDate,       // MM/DD/YY
  BaseDate,         // MM/DD/YY
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual MessageAnswer ShowMessage(const MessageBoxRequest& request) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // Log dump (10058) and extraction (10062), in menu and toolbar.
  virtual void EnableLogCommands(bool enabled) = 0;
  virtual void SetInfoField(InfoField field, std::string_view text) = 0;
};

}  // namespace zv
