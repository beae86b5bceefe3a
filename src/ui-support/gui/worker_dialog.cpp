#include "ui-support/gui/worker_dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <utility>

#include "ui-support/gui/string_message.h"

namespace zv::gui {

namespace {

constexpr int kStopCommand = 2;  // "中止", Escape and the close button

}  // namespace

WorkerDialog::WorkerDialog(const DialogTemplate& t, QWidget* owner,
                           int help_context, UserInterface& ui)
    : TemplateDialog(t, owner, help_context), thread_ui_(ui) {}

WorkerDialog::~WorkerDialog() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool WorkerDialog::OnCommand(int id) {
  if (id != kStopCommand) return false;
  // The dialog stays until the task reaches a point where it may stop.
  stop_ = true;
  if (auto* button = ControlAs<QAbstractButton>(kStopCommand))
    button->setEnabled(false);
  return true;
}

void WorkerDialog::Post(std::function<void()> show) {
  QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
}

bool WorkerDialog::RunWorker(std::function<void()> work) {
  if (!Prepare()) {
    ReportCannotCreateDialog(parentWidget(), Template().name);
    return false;
  }
  // The task starts once the dialog's own loop runs.
  QTimer::singleShot(0, this, [this, work = std::move(work)] {
    thread_ = std::thread([this, work] {
      work();
      finished_ = true;
      Post([this] { done(1); });
    });
  });
  exec();
  // Should the loop have ended early (the program quitting), the task
  // still stops at its next safe point, and its last boxes still need
  // the window thread.
  stop_ = true;
  while (thread_.joinable() && !finished_)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (thread_.joinable()) thread_.join();
  return true;
}

}  // namespace zv::gui
