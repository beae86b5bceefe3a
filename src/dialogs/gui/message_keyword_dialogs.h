// The board-message and other-message keyword dialogs: a list dialog
// ("SETMSGKEY", "SETOTHKEY") showing every entry line of the set in byte
// order, and a detail dialog ("SETMSGDTL", "SETOTHDTL") that edits one
// line of the list. Only the list dialog's "設定" writes: the whole set
// in list order as one replacement of each file, and the in-memory
// count; its "取消" drops every add, change and delete of this opening.
#pragma once

#include <memory>
#include <string>

#include "dialogs/core/keyword_list_model.h"
#include "dialogs/gui/entry_form.h"
#include "settings/core/keyword_sets.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/info_dialogs.h"

class QListWidget;
class QWidget;

namespace zv {
struct Settings;
struct SettingsKey;
}  // namespace zv

namespace zv::gui {

// Run on the caller's settings record: 1 after "設定", 2 after "取消",
// -1 when the dialog cannot be made.
int OpenBoardKeywordDialog(QWidget* owner, Settings& settings);
int OpenOtherKeywordDialog(QWidget* owner, Settings& settings);

// What tells the board and the other pair apart.
struct MessageSetKind {
  KeywordSet set;
  const DialogTemplate& (*list_layout)();
  const DialogTemplate& (*detail_layout)();
  int list, add, change, remove, help;
  EntryFormIds form;
  int detail_help;
  FishKind fish;  // graphic button 109 of the detail dialog
  int list_help_context, detail_help_context;
  const SettingsKey* count_key;
};

const MessageSetKind& BoardSetKind();
const MessageSetKind& OtherSetKind();

class KeywordDetailDialog : public TemplateDialog {
  Q_OBJECT
 public:
  // Edits model's current line (change mode) or a new line with the
  // defaults; "設定" commits it to the model.
  KeywordDetailDialog(const MessageSetKind& kind, KeywordListModel& model,
                      bool change_mode, QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  const MessageSetKind& kind_;
  KeywordListModel& model_;
  bool change_mode_;
};

class KeywordListDialog : public TemplateDialog {
  Q_OBJECT
 public:
  KeywordListDialog(const MessageSetKind& kind, Settings& settings,
                    QWidget* owner);
  ~KeywordListDialog() override;

  const KeywordListModel& model() const { return *model_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

 private:
  void Refresh();
  void OpenDetail(bool change_mode);
  bool Store();

  const MessageSetKind& kind_;
  Settings& settings_;
  std::unique_ptr<KeywordListModel> model_;
  QListWidget* list_ = nullptr;
};

}  // namespace zv::gui
