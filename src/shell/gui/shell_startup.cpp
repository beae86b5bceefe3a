#include "shell/gui/shell_startup.h"

#include <QDir>
#include <QFileInfo>

#include "extraction/core/run_guard.h"
#include "extraction/core/work_files.h"
#include "foundation/core/file_system.h"
#include "settings/core/settings.h"
#include "shell/gui/command_dispatcher.h"
#include "shell/gui/info_panel.h"
#include "shell/gui/toolbar.h"
#include "ui-support/gui/app_context.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {

void LoadStartupSettings(const Clock& clock) {
  IgnoreFileSizeSignal();  // a file-size limit is a write error
  Settings& settings = AppSettings();
  if (LoadSettings(settings, clock) == LoadStatus::kFirstRunNotWritten)
    ShowMessageBox(nullptr, SettingsWriteErrorBox(settings.settings_file));
  // Started in a directory the settings cannot hold: say where it works.
  if (const auto notice =
          StartDirectoryNoticeBox(CurrentDirectory(), settings.start_directory))
    ShowMessageBox(nullptr, *notice);
  // Before the window: what a killed run wrote is put back first.
  DesktopUi ui;
  RestoreAtStartup(settings, ui);
}

Shell::Shell() {
  InstallOwnerDrawnButtons();
  InstallCommandDispatcher();
  // Set before the window exists: its panels report through it.
  SetAppUi(&ui_);
  window_ = std::make_unique<ShellWindow>();
  ui_.Attach(window_->toolbar(), window_->info_panel());
}

Shell::~Shell() {
  window_.reset();
  if (&AppUi() == &ui_) SetAppUi(nullptr);
}

void FindInstalledHelp(const QString& program_dir) {
#ifdef ZORVIK_DATADIR_FROM_BINDIR
  auto has_document = [](const QString& dir) {
    return QFileInfo(QDir(dir).filePath("contents.html")).isFile();
  };
  if (has_document(QDir(program_dir).filePath("help"))) return;
  const QString installed = QDir::cleanPath(
      QDir(program_dir)
          .filePath(QStringLiteral(ZORVIK_DATADIR_FROM_BINDIR "/help")));
  if (has_document(installed)) SetHelpDocumentDir(installed);
#else
  (void)program_dir;
#endif
}

void RemoveWorkFilesAtExit() { RemoveWorkFiles(AppSettings().work_directory); }

}  // namespace zv::gui
