#include "export/gui/export_progress_dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <utility>

#include "export/core/export_messages.h"
#include "export/core/export_templates.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"
#include "ui-support/gui/string_message.h"

namespace zv::gui {

namespace {

// Reports reach the window at most this often, so that a fast export
// never floods the window thread's queue.
constexpr std::chrono::milliseconds kReportEvery{50};

}  // namespace

ExportProgressDialog::ExportProgressDialog(const Settings& settings,
                                           ExportRequest request,
                                           UserInterface& ui, QWidget* owner)
    : TemplateDialog(ExportProgressTemplate(), owner, kHelpMsgExport),
      settings_(settings),
      request_(std::move(request)),
      thread_ui_(ui) {}

ExportProgressDialog::~ExportProgressDialog() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void ExportProgressDialog::OnInit() {
  if (auto* field = ControlAs<QLabel>(kExportRunTarget))
    field->setText(FsToQString(request_.target));
  ShowState(0.0);
}

void ExportProgressDialog::ShowState(double done) {
  const int percent = static_cast<int>(std::lround(done * 100));
  if (auto* bar = ControlAs<QProgressBar>(kExportRunBar))
    bar->setValue(percent);
  if (auto* counts = ControlAs<QLabel>(kExportRunCounts))
    counts->setText(QStringLiteral("書出し中... %1%").arg(percent));
}

bool ExportProgressDialog::OnCommand(int id) {
  if (id != kExportRunStop) return false;
  // The dialog stays until the message under way is written.
  stop_ = true;
  if (auto* button = ControlAs<QAbstractButton>(kExportRunStop))
    button->setEnabled(false);
  return true;
}

void ExportProgressDialog::Work() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last{};
  ExportHooks hooks;
  hooks.ui = &thread_ui_;
  hooks.stop = [this] { return stop_.load(); };
  hooks.progress = [&](std::uint64_t read, std::uint64_t total) {
    const Clock::time_point now = Clock::now();
    if (now - last < kReportEvery) return;
    last = now;
    const double done =
        total == 0 ? 1.0
                   : static_cast<double>(read) / static_cast<double>(total);
    QMetaObject::invokeMethod(
        this, [this, done] { ShowState(done); }, Qt::QueuedConnection);
  };
  report_ = RunExport(settings_, request_, hooks);
  finished_ = true;
  QMetaObject::invokeMethod(
      this, [this] { done(1); }, Qt::QueuedConnection);
}

ExportReport ExportProgressDialog::RunWithProgress() {
  if (!Prepare()) {
    ReportCannotCreateDialog(parentWidget(), Template().name);
    ExportReport failed;
    failed.error = TargetUnwritableBox(request_.target);
    return failed;
  }
  // The export starts once the dialog's own loop runs.
  QTimer::singleShot(0, this,
                     [this] { thread_ = std::thread([this] { Work(); }); });
  exec();
  // Should the loop have ended early (the program quitting), the export
  // still stops before its next message, and its boxes still need the
  // window thread.
  stop_ = true;
  while (thread_.joinable() && !finished_)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (thread_.joinable()) thread_.join();
  return report_;
}

}  // namespace zv::gui
