// The directory dialogs: the default capture log dialog "SETDEFLOG" (log
// directory, log and backup name templates, after-run handling), the
// accumulation directory dialog "SETDEFSMRY" and the work directory
// dialog "SETDEFWORK". "参照" picks a directory by choosing any existing
// file in it, "既定値" fills in the start-up directory, "設定" writes the
// dialog's keys to the settings file as one replacement and then updates
// the settings record and the information panel; "取消" changes nothing.
#pragma once

#include <optional>
#include <string>

#include "foundation/core/user_interface.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/info_dialogs.h"

class QWidget;

namespace zv {
struct Settings;
struct SettingsKey;
}  // namespace zv

namespace zv::gui {

// Run on the caller's settings record, what changes shown through `ui`:
// 1 after "設定", 2 after "取消", -1 when the dialog cannot be made.
int OpenDefaultLogDialog(QWidget* owner, Settings& settings, UserInterface& ui);
int OpenAccumulationDirDialog(QWidget* owner, Settings& settings,
                              UserInterface& ui);
int OpenWorkDirDialog(QWidget* owner, Settings& settings, UserInterface& ui);

// What tells the three dialogs apart.
struct DirectoryDialogKind {
  const DialogTemplate& (*layout)();
  int field, browse, defaults, help, fish_button;
  const char* browse_title;  // UTF-8
  FishKind fish;
  int help_button_context;
  int help_context;
  const SettingsKey* key;
  std::string Settings::*directory;
  std::optional<InfoField> info_field;  // none: no field shows it
};

const DirectoryDialogKind& DefaultLogKind();
const DirectoryDialogKind& AccumulationDirKind();
const DirectoryDialogKind& WorkDirKind();

class DirectoryDialog : public TemplateDialog {
  Q_OBJECT
 public:
  DirectoryDialog(const DirectoryDialogKind& kind, Settings& settings,
                  UserInterface& ui, QWidget* owner);

 protected:
  void OnInit() override;
  bool OnCommand(int id) override;

  // The default capture log dialog adds its own fields.
  virtual void FillExtra() {}
  virtual void DefaultsExtra() {}
  // Stores the read directory; false keeps the dialog open.
  virtual bool Store(const std::string& directory);

  Settings& settings() { return settings_; }
  UserInterface& ui() { return ui_; }
  // Writes the keys as one batch; false after the write-error box.
  bool WriteKeys(
      const std::vector<std::pair<const SettingsKey*, std::string>>& keys);

 private:
  void Browse();
  bool Set();

  const DirectoryDialogKind& kind_;
  Settings& settings_;
  UserInterface& ui_;
};

class DefaultLogDialog : public DirectoryDialog {
  Q_OBJECT
 public:
  DefaultLogDialog(Settings& settings, UserInterface& ui, QWidget* owner);

 protected:
  void FillExtra() override;
  void DefaultsExtra() override;
  bool Store(const std::string& directory) override;
};

}  // namespace zv::gui
