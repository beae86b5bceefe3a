/*
 * Carries the desktop program from its claim on the workspace, through loading the settings and
 * restoring interrupted work, to the shell and the clean-up at exit. The start directory is
 * claimed before its settings are read, and the work directory after, because only the settings
 * name it.
 */
#include "shell/gui/shell_startup.h"

#include <QDir>
#include <QFileInfo>

#include "dialogs/core/directory_rules.h"
#include "extraction/core/run_guard.h"
#include "extraction/core/work_files.h"
#include "foundation/core/desktop_claims.h"
#include "foundation/core/file_system.h"
#include "settings/core/settings.h"
#include "shell/gui/command_dispatcher.h"
#include "shell/gui/info_panel.h"
#include "shell/gui/toolbar.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {

MessageBoxRequest AlreadyRunningBox() {
  return MakeMessageBox("", "この作業フォルダーではすでにZORVIKが実行中です",
                        MessageButtons::Ok, MessageIcon::Exclamation);
}

bool LoadStartupSettings(Settings& settings, const Clock& clock,
                         const std::string& start_dir) {
  IgnoreFileSizeSignal();  // a file-size limit is a write error
  ReleaseDesktopClaims();
  if (!ClaimForDesktop(start_dir)) {
    ShowMessageBox(nullptr, AlreadyRunningBox());
    return false;
  }
  // A first run that could not write its file is only reported; the start goes on with the
  // settings in memory.
  if (LoadSettingsIn(settings, clock, start_dir) ==
      LoadStatus::kFirstRunNotWritten)
    ShowMessageBox(nullptr, SettingsWriteErrorBox(settings.settings_file));
  // Two workspaces may name one work directory: its display file is
  // this program's alone.
  if (!ClaimForDesktop(settings.work_directory)) {
    ShowMessageBox(nullptr, WorkDirectoryInUseBox(settings.work_directory));
    // Gives back the start directory claimed above, so a refused start holds nothing.
    ReleaseDesktopClaims();
    return false;
  }
  // Before the window: what a killed run wrote is put back first.
  DesktopUi ui;
  RestoreAtStartup(settings, ui);
  return true;
}

// context_ is built from ui_ and system_clock_, so both must stay declared before it in the class.
Shell::Shell(Settings& settings, const Clock* run_clock)
    : context_{settings, ui_, run_clock ? *run_clock : system_clock_} {
  InstallOwnerDrawnButtons();
  InstallCommandDispatcher(&context_);
  window_ = std::make_unique<ShellWindow>(settings);
  // The window's constructor opens the panels, so they can be attached only now.
  ui_.Attach(window_->toolbar(), window_->info_panel());
}

Shell::~Shell() {
  // The window goes first, while the dispatcher still has its context.
  window_.reset();
  InstallCommandDispatcher(nullptr);
}

void FindInstalledHelp(const QString& program_dir) {
#ifdef ZORVIK_DATADIR_FROM_BINDIR
  auto has_document = [](const QString& dir) {
    return QFileInfo(QDir(dir).filePath("contents.html")).isFile();
  };
  if (has_document(QDir(program_dir).filePath("help"))) return;
  // With "../share/x" as the relative part and a program in /usr/bin, this gives
  // /usr/share/x/help.
  const QString installed = QDir::cleanPath(
      QDir(program_dir)
          .filePath(QStringLiteral(ZORVIK_DATADIR_FROM_BINDIR "/help")));
  if (has_document(installed)) SetHelpDocumentDir(installed);
#else
  (void)program_dir;
#endif
}

void RemoveWorkFilesAtExit(const Settings& settings) {
  // Files go while the claim is still held, so a program starting here next cannot lose its new
  // ones.
  RemoveWorkFiles(settings.work_directory);
  ReleaseDesktopClaims();
}

}  // namespace zv::gui
