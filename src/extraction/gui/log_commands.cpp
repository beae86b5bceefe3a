#include "extraction/gui/log_commands.h"

#include <QStringList>

#include "extraction/core/capture_log_selection.h"
#include "extraction/core/extraction_run.h"
#include "foundation/core/clock.h"
#include "settings/core/settings.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "Log Files (*.LOG)|*.log|All Files (*.*)|*.*|": the shown names; Qt's
// dialog takes the patterns from the names and matches any letter case.
QStringList FilterNames() {
  QStringList names;
  const QStringList parts =
      FromUtf8(kCaptureLogFilters).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
  return names;
}

}  // namespace

bool SelectCaptureLogFromDesktop(QWidget* owner,
                                 const DesktopRunContext& context) {
  Settings& settings = context.settings;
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
  return SelectCaptureLog(settings, context.ui, chosen);
}

int RunExtractionFromDesktop(QWidget* owner, const DesktopRunContext& context) {
  (void)owner;  // the boxes go to the active window through context.ui
  return RunResult(RunExtraction(context.settings, context.ui, context.clock));
}

}  // namespace zv::gui
