// The archive import's progress dialog "IMPORTLOG" ("取り込み中"). It
// runs the import on a thread of its own while the window thread keeps
// drawing: the log being read, a bar of the whole, the logs done and the
// messages stored. "中止" (Escape and the close button alike) asks the
// import to stop at the next scan boundary; the dialog closes itself when
// the import has ended. Boxes of the import are shown on the window
// thread, owned by the dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QString>

#include "import/core/import_run.h"
#include "settings/core/settings.h"
#include "ui-support/gui/worker_dialog.h"

namespace zv::gui {

// The import's thread at a scan boundary, just before it asks whether a
// stop was asked for. None: it goes on at once; a test's holds the thread
// there until it has clicked.
class ScanBoundary {
 public:
  virtual ~ScanBoundary() = default;
  virtual void Reached() = 0;
};

class ImportProgressDialog : public WorkerDialog {
  Q_OBJECT
 public:
  ImportProgressDialog(const Settings& settings, std::vector<ImportLog> logs,
                       UserInterface& ui, QWidget* owner,
                       ScanBoundary* boundary = nullptr);

  // Runs the import with the dialog shown; kStopped after message 4001
  // when the dialog cannot be made.
  ImportOutcome RunWithProgress(ImportSummary* summary);

  // What the dialog shows (the import's reports; the gallery).
  void ShowState(const QString& log_name, double done, std::size_t logs_done,
                 std::size_t log_count, std::uint64_t stored);

 protected:
  void OnInit() override;

 private:
  void Work();

  Settings settings_;
  std::vector<ImportLog> logs_;
  ScanBoundary* boundary_;
  ImportSummary summary_;
  ImportOutcome outcome_ = ImportOutcome::kStopped;
};

}  // namespace zv::gui
