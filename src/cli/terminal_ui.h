// The UserInterface of zorvik-cli. Every message box becomes one UTF-8
// line on standard error, "caption: text" with the line break as one
// blank. A question is answered OK by --yes, else by a prompt when
// standard input is a terminal, else Cancel (a script never consents by
// accident). Progress is drawn only on a terminal and erased when done.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/core/user_interface.h"

namespace zv::cli {

// "caption: text appended", the caption "ZORVIK" when the box has none;
// control characters (of a path, say) shown as U+FFFD.
std::string FormatBoxLine(const MessageBoxRequest& request);

// "y", "yes" or "ok" in any letter case, blanks around ignored.
bool IsConsent(std::string_view answer);

struct TerminalStreams {
  std::FILE* err = stderr;
  std::FILE* in = stdin;
  bool err_is_terminal = false;
  bool in_is_terminal = false;
};

// The process's own standard error and input, with their terminal tests.
TerminalStreams ProcessStreams();

class TerminalUi : public UserInterface {
 public:
  TerminalUi(bool assume_yes, TerminalStreams streams);
  ~TerminalUi() override;

  MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
  void SetWaitCursor(bool) override {}
  void EnableLogCommands(bool) override {}
  void SetInfoField(InfoField, std::string_view) override {}

  // "label NN%" on the terminal, redrawn when the share changes.
  void ShowProgress(std::string_view label, int percent);
  // One line of its own, redrawn when its text changes.
  void ShowProgressLine(std::string_view text);
  void EndProgress();

 private:
  MessageAnswer Ask();

  bool assume_yes_;
  TerminalStreams streams_;
  bool progress_shown_ = false;
  std::string progress_line_;
};

}  // namespace zv::cli
