#include "extraction/gui/log_commands.h"

#include <QStringList>

#include "extraction/core/capture_log_selection.h"
#include "extraction/core/extraction_run.h"
#include "foundation/core/clock.h"
#include "settings/core/settings.h"
#include "ui-support/gui/app_context.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "Log Files (*.LOG)|*.log|All Files (*.*)|*.*|": the shown names; Qt's
// dialog takes the patterns from the names and matches any letter case.
const Clock* g_run_clock = nullptr;

QStringList FilterNames() {
  QStringList names;
  const QStringList parts =
      FromUtf8(kCaptureLogFilters).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
  return names;
}

}  // namespace

bool SelectCaptureLogFromDesktop(QWidget* owner) {
  Settings& settings = AppSettings();
  OpenFileRequest request;
  request.title = FromUtf8(kCaptureLogDialogTitle);
  request.filters = FilterNames();
  // The file-system root is held as the empty text.
  request.start_dir = settings.log_directory.empty()
                          ? QStringLiteral("/")
                          : FsToQString(settings.log_directory);
  request.must_exist = true;
  const std::string chosen = GetOpenFilePath(owner, request);
  if (chosen.empty()) return false;
  return SelectCaptureLog(settings, AppUi(), chosen);
}

void SetRunClock(const Clock* clock) { g_run_clock = clock; }

int RunExtractionFromDesktop(QWidget* owner) {
  (void)owner;  // the boxes go to the active window through AppUi()
  static const SystemClock system_clock;
  const Clock& clock = g_run_clock ? *g_run_clock : system_clock;
  return RunResult(RunExtraction(AppSettings(), AppUi(), clock));
}

}  // namespace zv::gui
