// The title list "TITLELIST": the messages of the chosen entry in its
// accumulation file; "表示" copies the chosen one into the display file
// and opens a message-display window owned by this dialog, which closes
// them all when it ends.
#pragma once

#include "ui-support/gui/dialog_builder.h"
#include "viewing/core/list_lines.h"

namespace zv {
struct Settings;
}  // namespace zv

namespace zv::gui {

class TitleListModel;

class TitleListDialog : public TemplateDialog {
  Q_OBJECT
 public:
  // Lists the messages of the entry chosen in `values` in the files of
  // `settings`; leaves the file and the chosen title in `values`.
  TitleListDialog(const Settings& settings, ViewingValues& values,
                  QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  void ShowChosen();

  const Settings& settings_;
  ViewingValues& values_;
  TitleListModel* titles_ = nullptr;  // the lines of the list
};

// Runs the dialog by the modal convention: 2, or -1 after message 4001.
int OpenTitleList(QWidget* owner, const Settings& settings,
                  ViewingValues& values);

}  // namespace zv::gui
