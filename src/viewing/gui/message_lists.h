// The message lists "SELLIST" (extracted messages, command 10061) and
// "SMRYLIST" (accumulated messages, command 10063): one line per keyword
// entry; "表示" opens the title list of the chosen entry.
#pragma once

#include "ui-support/gui/dialog_builder.h"
#include "viewing/core/list_lines.h"

class QWidget;

namespace zv {
struct Settings;
}  // namespace zv

namespace zv::gui {

class MessageListDialog : public TemplateDialog {
  Q_OBJECT
 public:
  // Lists the keyword entries of `settings`.
  MessageListDialog(ListMode mode, const Settings& settings, QWidget* owner);

  // The chosen entry, and what its title list left behind.
  const ViewingValues& values() const { return values_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  int ListId() const;
  ListMode mode_;
  const Settings& settings_;
  ViewingValues values_;
};

// Run by the modal convention: 2, or -1 after message 4001.
int OpenExtractedList(QWidget* owner, const Settings& settings);
int OpenAccumulatedList(QWidget* owner, const Settings& settings);

}  // namespace zv::gui
