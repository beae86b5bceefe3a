/*
 * Copies the panel's facts and the log flag out of the settings as they stand at the call.
 */
#include "shell/gui/shell_state.h"

#include "settings/core/settings.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

InfoFacts CurrentInfoFacts(const Settings& s) {
  // Paths go through the file-system conversion; dates are read as Latin-1.
  return {FsToQString(s.capture_log), FsToQString(s.accumulation_directory),
          QString::fromLatin1(s.system_date.data(),
                              static_cast<qsizetype>(s.system_date.size())),
          QString::fromLatin1(s.base_date.data(),
                              static_cast<qsizetype>(s.base_date.size()))};
}

bool CaptureLogPresent(const Settings& settings) {
  return settings.capture_log_present;
}

}  // namespace zv::gui
