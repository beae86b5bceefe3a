/*
 * Writes boxes, prompts and a self-erasing progress line to one error stream and reads answers
 * from the input stream. ShowMessage clears the progress line, lets held stop signals act, prints
 * the box and goes on to Ask when there is a choice. progress_shown_ records whether a line is on
 * the screen, and the drawing and erasing methods both go by it.
 */
#include "cli/terminal_ui.h"

#include "cli/sjis_text.h"
#include "cli/stop_signals.h"
#include "foundation/core/ascii.h"

#include <unistd.h>

namespace zv::cli {

std::string FormatBoxLine(const MessageBoxRequest& request) {
  std::string line =
      request.caption.empty() ? std::string(kProgramCaption) : request.caption;
  line += ": ";
  // Done before control characters are replaced, or a line break would show as U+FFFD.
  for (char c : request.text) line += (c == '\n') ? ' ' : c;
  line += request.appended;
  // A path in the box is file data: it must not steer the terminal.
  return ReplaceControlCharacters(line, KeptControls::kNone);
}

bool IsConsent(std::string_view answer) {
  const std::string lower = AsciiLowered(Trim(answer, kBlanksAndLineEnds));
  return lower == "y" || lower == "yes" || lower == "ok";
}

TerminalStreams ProcessStreams() {
  TerminalStreams s;
  s.err_is_terminal = ::isatty(STDERR_FILENO) == 1;
  s.in_is_terminal = ::isatty(STDIN_FILENO) == 1;
  return s;
}

TerminalUi::TerminalUi(bool assume_yes, TerminalStreams streams)
    : assume_yes_(assume_yes), streams_(streams) {}

// Erases a line still drawn, so the streams must stay open as long as this object lives.
TerminalUi::~TerminalUi() { EndProgress(); }

MessageAnswer TerminalUi::ShowMessage(const MessageBoxRequest& request) {
  EndProgress();
  // No file is half written while a box is shown: a stop held back during
  // a scan may act here.
  const StopSignalsLetThrough let_through;
  const std::string line = FormatBoxLine(request) + "\n";
  std::fputs(line.c_str(), streams_.err);
  std::fflush(streams_.err);
  if (request.buttons != MessageButtons::OkCancel) return MessageAnswer::Ok;
  return Ask();
}

MessageAnswer TerminalUi::Ask() {
  // Tested before the terminal, so assumed consent also holds when input is a pipe.
  if (assume_yes_) return MessageAnswer::Ok;
  if (!streams_.in_is_terminal) return MessageAnswer::Cancel;
  std::fputs("[OK/Cancel] ", streams_.err);
  std::fflush(streams_.err);
  std::string answer;
  int c;
  // c is an int so that EOF stays distinct from a byte 0xFF.
  while ((c = std::fgetc(streams_.in)) != EOF && c != '\n') {
    answer += static_cast<char>(c);
  }
  // End of input cancels even after some text: "y" without a line end is not consent.
  if (c == EOF) {
    // Keep the next output off the prompt's line.
    std::fputc('\n', streams_.err);
    return MessageAnswer::Cancel;
  }
  return IsConsent(answer) ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void TerminalUi::ShowProgress(std::string_view label, int percent) {
  ShowProgressLine(std::string(label) + " " + std::to_string(percent) + "%");
}

void TerminalUi::ShowProgressLine(std::string_view text) {
  if (!streams_.err_is_terminal) return;
  if (progress_shown_ && text == progress_line_) return;
  progress_line_ = std::string(text);
  // The carriage return and the erase sequence clear the row first, so a shorter text leaves no
  // tail of a longer one.
  const std::string line = "\r\033[K" + progress_line_;
  std::fputs(line.c_str(), streams_.err);
  std::fflush(streams_.err);
  progress_shown_ = true;
}

void TerminalUi::EndProgress() {
  if (!progress_shown_) return;
  std::fputs("\r\033[K", streams_.err);
  std::fflush(streams_.err);
  progress_shown_ = false;
}

}  // namespace zv::cli
