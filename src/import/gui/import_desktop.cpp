/*
 * Takes an archive import from a folder choice to its summary box, one step after the other in a
 * single call. Each step before the progress dialog can end the run with 0; once the dialog has
 * been run the result is 1, even if it was stopped. The logs found go to the dialog as a copy,
 * while the skipped files stay here and only their number reaches the summary.
 */
#include "import/gui/import_desktop.h"

#include <string>
#include <vector>

#include "import/core/import_messages.h"
#include "import/core/import_run.h"
#include "import/core/log_discovery.h"
#include "import/gui/import_dialog.h"
#include "settings/core/settings.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

int ImportLogsFromDesktop(QWidget* owner, const Settings& settings,
                          UserInterface& ui, ScanBoundary* boundary) {
  // Checked before the folder is asked for: without all three date pairs DateFromLogName gives
  // nullopt for every name, so no folder could yield a log.
  if (!TemplateDatesLogs(settings.log_template)) {
    ui.ShowMessage(UndatedTemplateBox(settings.log_template));
    return 0;
  }
  if (!ImportMayStart(settings, ui)) return 0;
  // The file-system root is held as the empty text.
  const QString start = settings.log_directory.empty()
                            ? QStringLiteral("/")
                            : FsToQString(settings.log_directory);
  const std::string folder =
      GetFolderPath(owner, QString::fromUtf8(kImportFolderTitle), start);
  if (folder.empty()) return 0;

  const std::vector<std::string> paths = {folder};
  const FoundLogs found = FindCaptureLogs(paths, settings.log_template);
  if (found.logs.empty()) {
    ui.ShowMessage(NoCaptureLogsBox());
    return 0;
  }
  if (ui.ShowMessage(ImportQuestionBox(found.logs.size())) !=
      MessageAnswer::Ok) {
    return 0;
  }
  ImportProgressDialog dialog(settings, found.logs, ui, owner, boundary);
  ImportSummary summary;
  const ImportOutcome outcome = dialog.RunWithProgress(&summary);
  // Stopped with its box before it stored anything: nothing to sum up.
  if (outcome == ImportOutcome::kStopped && summary.logs == 0 &&
      summary.stored == 0)
    return 1;
  // The dialog was given found.logs alone, so the files set aside by the search are added here to
  // whatever the run counted.
  summary.files_skipped += found.skipped.size();
  ui.ShowMessage(ImportSummaryBox(summary));
  return 1;
}

}  // namespace zv::gui
