// A progress dialog that runs a long task (an import, an export) on a
// thread of its own while the window thread keeps drawing. Its cancel
// command (the "中止" button, Escape and the close button alike, id 2)
// asks the task to stop at its next safe point; the dialog stays until
// the task has ended and then closes itself. Boxes the task asks for go
// through worker_ui() and are shown on the window thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "foundation/core/user_interface.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/gui_thread_ui.h"

namespace zv::gui {

class WorkerDialog : public TemplateDialog {
  Q_OBJECT
 public:
  WorkerDialog(const DialogTemplate& t, QWidget* owner, int help_context,
               UserInterface& ui);
  ~WorkerDialog() override;  // asks the task to stop and waits for it

  bool stop_requested() const { return stop_.load(); }

 protected:
  // Runs work on the worker thread once the dialog's loop runs, and
  // returns when it has ended; false, after message 4001, when the
  // dialog cannot be made (work did not run).
  bool RunWorker(std::function<void()> work);
  // The task's boxes, for the worker thread.
  UserInterface& worker_ui() { return thread_ui_; }
  // From the worker thread: show runs on the window thread.
  void Post(std::function<void()> show);
  bool OnCommand(int id) override;

  // Reports reach the window at most this often, so that a fast task
  // never floods the window thread's queue.
  class ReportPace {
   public:
    // Whether a report is due now; a forced one always is.
    bool Due(bool force = false) {
      const auto now = std::chrono::steady_clock::now();
      if (!force && now - last_ < std::chrono::milliseconds(50)) return false;
      last_ = now;
      return true;
    }

   private:
    std::chrono::steady_clock::time_point last_{};
  };

 private:
  GuiThreadUi thread_ui_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
};

}  // namespace zv::gui
