#include "import/gui/import_dialog.h"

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

#include "import/core/import_templates.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/sjis_codec.h"
#include "ui-support/gui/string_message.h"

namespace zv::gui {

namespace {

// Reports reach the window at most this often, so that a fast import
// never floods the window thread's queue.
constexpr std::chrono::milliseconds kReportEvery{50};

}  // namespace

ImportProgressDialog::ImportProgressDialog(const Settings& settings,
                                           std::vector<ImportLog> logs,
                                           UserInterface& ui, QWidget* owner,
                                           ScanBoundary* boundary)
    : TemplateDialog(ImportProgressTemplate(), owner, kHelpImportLogDlg),
      settings_(settings),
      logs_(std::move(logs)),
      thread_ui_(ui),
      boundary_(boundary) {}

ImportProgressDialog::~ImportProgressDialog() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void ImportProgressDialog::OnInit() {
  ShowState(QString(), 0.0, 0, logs_.size(), 0);
}

void ImportProgressDialog::ShowState(const QString& log_name, double done,
                                     std::size_t logs_done,
                                     std::size_t log_count,
                                     std::uint64_t stored) {
  if (auto* field = ControlAs<QLabel>(kImportLogField))
    field->setText(log_name);
  if (auto* bar = ControlAs<QProgressBar>(kImportBar))
    bar->setValue(static_cast<int>(std::lround(done * 100)));
  if (auto* counts = ControlAs<QLabel>(kImportCountsField)) {
    counts->setText(QStringLiteral("%1/%2 ﾛｸﾞ　格納 %3件")
                        .arg(logs_done)
                        .arg(log_count)
                        .arg(stored));
  }
}

bool ImportProgressDialog::OnCommand(int id) {
  if (id != kImportStopButton) return false;
  // The dialog stays until the scan under way has ended.
  stop_ = true;
  if (auto* button = ControlAs<QAbstractButton>(kImportStopButton))
    button->setEnabled(false);
  return true;
}

void ImportProgressDialog::Work() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last{};
  std::size_t last_index = static_cast<std::size_t>(-1);
  std::uint64_t stored = 0;
  ImportHooks hooks;
  hooks.stop = [this] {
    if (boundary_) boundary_->Reached();
    return stop_.load();
  };
  hooks.entry_done = [&stored](const ImportLog&, const EntryScan& scan) {
    stored += scan.report.stored;
  };
  hooks.progress = [&](const ImportProgress& p) {
    const Clock::time_point now = Clock::now();
    if (p.log_index == last_index && now - last < kReportEvery) return;
    last = now;
    last_index = p.log_index;
    const QString name = FsToQString(p.log->name);
    const double done = p.done;
    const std::size_t index = p.log_index, count = p.log_count;
    const std::uint64_t so_far = stored;
    QMetaObject::invokeMethod(
        this,
        [this, name, done, index, count, so_far] {
          ShowState(name, done, index, count, so_far);
        },
        Qt::QueuedConnection);
  };
  outcome_ = RunImport(settings_, logs_, thread_ui_, hooks, &summary_);
  finished_ = true;
  QMetaObject::invokeMethod(
      this, [this] { done(1); }, Qt::QueuedConnection);
}

ImportOutcome ImportProgressDialog::RunWithProgress(ImportSummary* summary) {
  if (!Prepare()) {
    ReportCannotCreateDialog(parentWidget(), Template().name);
    return ImportOutcome::kStopped;
  }
  // The import starts once the dialog's own loop runs.
  QTimer::singleShot(0, this,
                     [this] { thread_ = std::thread([this] { Work(); }); });
  exec();
  // Should the loop have ended early (the program quitting), the import
  // still stops at a scan boundary, and its last boxes still need the
  // window thread.
  stop_ = true;
  while (thread_.joinable() && !finished_)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (thread_.joinable()) thread_.join();
  if (summary) *summary = summary_;
  return outcome_;
}

}  // namespace zv::gui
