// The progress dialog of a mail export, "EXPORTRUN" ("書出し中"). It runs
// the export on a thread of its own while the window thread keeps
// drawing: the target, a bar of the files read and the share done. "中止"
// (Escape and the close button alike) asks the export to stop before its
// next message: every message written so far stays whole in the target,
// and the next export adds the rest. The dialog closes itself when the
// export has ended; boxes of the export are shown on the window thread.
#pragma once

#include "export/core/export_run.h"
#include "settings/core/settings.h"
#include "ui-support/gui/worker_dialog.h"

namespace zv::gui {

class ExportProgressDialog : public WorkerDialog {
  Q_OBJECT
 public:
  ExportProgressDialog(const Settings& settings, ExportRequest request,
                       UserInterface& ui, QWidget* owner);

  // Runs the export with the dialog shown; an error report after message
  // 4001 when the dialog cannot be made.
  ExportReport RunWithProgress();

  // What the dialog shows (the export's reports; the gallery).
  void ShowState(double done);

 protected:
  void OnInit() override;

 private:
  void Work();

  Settings settings_;
  ExportRequest request_;
  ExportReport report_;
};

}  // namespace zv::gui
