/*
 * Runs the import on a worker thread and brings its reports to the dialog. RunWithProgress starts
 * Work through RunWorker; the hooks set up in Work add up the stored messages and post each report
 * that is due to ShowState, which fills the controls. The worker writes outcome_ and summary_, and
 * they are read only after RunWorker has returned.
 */
#include "import/gui/import_dialog.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>
#include <utility>

#include "import/core/import_templates.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

// Settings and logs are held by value, so the worker does not depend on the caller's objects for
// them. The boundary is only borrowed and must outlive the run.
ImportProgressDialog::ImportProgressDialog(const Settings& settings,
                                           std::vector<ImportLog> logs,
                                           UserInterface& ui, QWidget* owner,
                                           ScanBoundary* boundary)
    : WorkerDialog(ImportProgressTemplate(), owner, kHelpImportLogDlg, ui),
      settings_(settings),
      logs_(std::move(logs)),
      boundary_(boundary) {}

void ImportProgressDialog::OnInit() {
  ShowState(QString(), 0.0, 0, logs_.size(), 0);
}

void ImportProgressDialog::ShowState(const QString& log_name, double done,
                                     std::size_t logs_done,
                                     std::size_t log_count,
                                     std::uint64_t stored) {
  if (auto* field = ControlAs<QLabel>(kImportLogField))
    field->setText(log_name);
  // The share runs from 0 to 1 and the bar from 0 to 100: 0.256 gives 26.
  if (auto* bar = ControlAs<QProgressBar>(kImportBar))
    bar->setValue(static_cast<int>(std::lround(done * 100)));
  if (auto* counts = ControlAs<QLabel>(kImportCountsField)) {
    counts->setText(QStringLiteral("%1/%2 ﾛｸﾞ　格納 %3件")
                        .arg(logs_done)
                        .arg(log_count)
                        .arg(stored));
  }
}

void ImportProgressDialog::Work() {
  ReportPace pace;
  // No log has this index, so the first report counts as a change of log.
  std::size_t last_index = static_cast<std::size_t>(-1);
  std::uint64_t stored = 0;
  ImportHooks hooks;
  // The boundary comes first, so that a stop asked for while it holds the thread is seen by this
  // very call.
  hooks.stop = [this] {
    if (boundary_) boundary_->Reached();
    return stop_requested();
  };
  hooks.entry_done = [&stored](const ImportLog&, const EntryScan& scan) {
    stored += scan.report.stored;
  };
  hooks.progress = [&](const ImportProgress& p) {
    if (!pace.Due(p.log_index != last_index)) return;
    // Moved only when a report is let through; a change of log that was turned down still counts
    // as one at the next report.
    last_index = p.log_index;
    const QString name = FsToQString(p.log->name);
    const double done = p.done;
    const std::size_t index = p.log_index, count = p.log_count;
    // The posted call may run after this hook has returned, so it takes copies and no reference to
    // `p` or to the local `stored`.
    const std::uint64_t so_far = stored;
    Post([this, name, done, index, count, so_far] {
      ShowState(name, done, index, count, so_far);
    });
  };
  outcome_ = RunImport(settings_, logs_, worker_ui(), hooks, &summary_);
}

ImportOutcome ImportProgressDialog::RunWithProgress(ImportSummary* summary) {
  // On this way out the caller's summary is left untouched.
  if (!RunWorker([this] { Work(); })) return ImportOutcome::kStopped;
  if (summary) *summary = summary_;
  return outcome_;
}

}  // namespace zv::gui
