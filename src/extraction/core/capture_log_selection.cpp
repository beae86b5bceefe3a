/*
 * Checks a chosen path and, once it has passed, records it in the settings and brings the window
 * into line; each refusal returns before the first assignment, so the earlier choice stays.
 */
#include "extraction/core/capture_log_selection.h"

#include <string>

#include "extraction/core/own_files.h"
#include "extraction/core/run_messages.h"
#include "settings/core/settings.h"

namespace zv {

bool SelectCaptureLog(Settings& settings, UserInterface& ui,
                      std::string_view chosen) {
  // Cutting the path would name another file: refuse it whole.
  if (chosen.empty()) return false;
  // A path of exactly kCaptureLogPathMax bytes is still taken.
  if (chosen.size() > kCaptureLogPathMax) {
    ui.ShowMessage(LogPathTooLongBox(chosen));
    return false;
  }
  if (IsOwnFile(settings, chosen)) {
    ui.ShowMessage(NotALogBox(chosen));
    return false;
  }
  settings.capture_log = std::string(chosen);
  ui.SetInfoField(InfoField::CaptureLog, settings.capture_log);
  settings.capture_log_present = true;
  ui.EnableLogCommands(true);
  return true;
}

}  // namespace zv
