/*
 * Turns a command id into the action it stands for, using the context that the running shell
 * installed. Dialog commands arrive through the installed hook at DispatchCommand, which offers
 * them to help mode first and then passes them to RunCommandAction. That function can also be
 * called directly, which skips the help step. Both depend on g_context, so
 * InstallCommandDispatcher has to run before any command can take effect.
 */
#include "shell/gui/command_dispatcher.h"

#include <QWidget>

#include "dialogs/gui/base_date_dialog.h"
#include "dialogs/gui/directory_dialogs.h"
#include "dialogs/gui/mail_keyword_dialog.h"
#include "dialogs/gui/message_keyword_dialogs.h"
#include "export/gui/export_dialog.h"
#include "extraction/gui/log_commands.h"
#include "import/gui/import_desktop.h"
#include "search/gui/search_dialog.h"
#include "shell/core/commands.h"
#include "ui-support/gui/app_context.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "viewing/gui/log_dump_window.h"
#include "viewing/gui/message_lists.h"

namespace zv::gui {

namespace {

// Not owned: the shell must keep its context alive until it installs another one or null. Null
// means that no shell is running.
const ShellContext* g_context = nullptr;

// "表示終了": closes the display window that received it, never the
// main window.
void CloseDisplayWindow(QWidget* receiver) {
  if (!receiver) return;
  // The receiver may be a child widget; window() gives the top-level window that holds it. If that
  // is the main window, the command does nothing.
  QWidget* window = receiver->window();
  if (window != MainWindow()) window->close();
}

}  // namespace

bool RunCommandAction(QWidget* owner, int id) {
  // Without this test the references below would be taken through a null pointer.
  if (!g_context) return false;
  const DesktopRunContext run{g_context->settings, g_context->ui,
                              g_context->clock};
  switch (id) {
    case kCmdCloseLogDump:
    // Both close ids share one action, because the window to close is found from the receiver and
    // not from the id.
    case kCmdCloseMsgDump:
      CloseDisplayWindow(owner);
      break;
    case kCmdSelectLog:
      SelectCaptureLogFromDesktop(owner, run);
      break;
    case kCmdLogDump:
      OpenLogDump(owner, run.settings);
      break;
    case kCmdExit:
      // The close request; the main window asks for confirmation.
      if (QWidget* main = MainWindow()) main->close();
      break;
    case kCmdHelpContents:
      ShowHelp(owner, HelpCommand::Contents);
      break;
    case kCmdExtractedList:
      OpenExtractedList(owner, run.settings);
      break;
    case kCmdExtract:
      RunExtractionFromDesktop(owner, run);
      break;
    case kCmdAccumulatedList:
      OpenAccumulatedList(owner, run.settings);
      break;
    case kCmdBaseDate:
      OpenBaseDateDialog(owner, run.settings, run.ui);
      break;
    case kCmdDefaultLog:
      OpenDefaultLogDialog(owner, run.settings, run.ui);
      break;
    case kCmdAccumulationDir:
      OpenAccumulationDirDialog(owner, run.settings, run.ui);
      break;
    case kCmdWorkDir:
      OpenWorkDirDialog(owner, run.settings, run.ui);
      break;
    case kCmdMailKeyword:
      OpenMailKeywordDialog(owner, run.settings);
      break;
    case kCmdBoardKeyword:
      OpenBoardKeywordDialog(owner, run.settings);
      break;
    case kCmdOtherKeyword:
      OpenOtherKeywordDialog(owner, run.settings);
      break;
    case kCmdHelpOnHelp:
      ShowHelp(owner, HelpCommand::HelpOnHelp);
      break;
    case kCmdAbout:
      OpenAboutDialog(owner);
      break;
    case kCmdTerms:
      OpenTermsDialog(owner);
      break;
    case kCmdSearchMessages:
      OpenSearchDialog(owner, run.settings);
      break;
    case kCmdExportMessages:
      OpenExportDialog(owner, run.settings, run.ui);
      break;
    case kCmdImportLogs:
      ImportLogsFromDesktop(owner, run.settings, run.ui);
      break;
    default:
      // The result says whether the id is known, not whether the action succeeded; an action that
      // fails or is cancelled still ends in true below.
      return false;
  }
  return true;
}

bool DispatchCommand(QWidget* receiver, int id) {
  // Help mode comes before the lookup, so a command it takes runs no action and is reported as
  // handled whatever its id.
  if (HelpTakesCommand(receiver)) return true;
  return RunCommandAction(receiver, id);
}

void InstallCommandDispatcher(const ShellContext* context) {
  g_context = context;
  // A null context installs an empty hook, so dialogs do not keep calling a dispatcher whose shell
  // has ended.
  SetCommandDispatcherHook(context ? CommandDispatcherHook(DispatchCommand)
                                   : CommandDispatcherHook());
}

}  // namespace zv::gui
