/*
 * Runs one export on a worker and shows the share done meanwhile. RunWithProgress has WorkerDialog
 * run Work, whose hooks carry the stop request to RunExport and post its progress to ShowState.
 * The result waits in report_ until RunWorker returns.
 */
#include "export/gui/export_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>
#include <utility>

#include "export/core/export_messages.h"
#include "export/core/export_templates.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

// Settings and request are held as copies, so the worker reads values of its own.
ExportProgressDialog::ExportProgressDialog(const Settings& settings,
                                           ExportRequest request,
                                           UserInterface& ui, QWidget* owner)
    : WorkerDialog(ExportProgressTemplate(), owner, kHelpMsgExport, ui),
      settings_(settings),
      request_(std::move(request)) {}

void ExportProgressDialog::OnInit() {
  if (auto* field = ControlAs<QLabel>(kExportRunTarget))
    field->setText(FsToQString(request_.target));
  ShowState(0.0);
}

void ExportProgressDialog::ShowState(double done) {
  // Rounded to the nearest whole percent: 0.426 shows as 43.
  const int percent = static_cast<int>(std::lround(done * 100));
  if (auto* bar = ControlAs<QProgressBar>(kExportRunBar))
    bar->setValue(percent);
  if (auto* counts = ControlAs<QLabel>(kExportRunCounts))
    counts->setText(QStringLiteral("書出し中... %1%").arg(percent));
}

void ExportProgressDialog::Work() {
  ReportPace pace;
  ExportHooks hooks;
  hooks.ui = &worker_ui();
  hooks.stop = [this] { return stop_requested(); };
  hooks.progress = [&](std::uint64_t read, std::uint64_t total) {
    // A report that is not due is dropped, not kept for later.
    if (!pace.Due()) return;
    // A total of 0 counts as done, which avoids dividing 0 by 0.
    const double done =
        total == 0 ? 1.0
                   : static_cast<double>(read) / static_cast<double>(total);
    // `done` is copied into the call, which may run after this hook has returned.
    Post([this, done] { ShowState(done); });
  };
  report_ = RunExport(settings_, request_, hooks);
}

ExportReport ExportProgressDialog::RunWithProgress() {
  if (!RunWorker([this] { Work(); })) {
    // Without a run, report_ would look like an export that wrote nothing; the error keeps the
    // caller from showing a summary.
    ExportReport failed;
    failed.error = TargetUnwritableBox(request_.target);
    return failed;
  }
  return report_;
}

}  // namespace zv::gui
