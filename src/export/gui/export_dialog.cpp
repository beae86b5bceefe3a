/*
 * Collects the format and target of an export, starts it and shows how it ended. OnInit sets the
 * first state of the controls, and OnCommand leads their ids to Export, ChooseTarget or the help.
 * Export reads the controls when it is called, builds an ExportRequest from them and waits in
 * ExportProgressDialog for the report that picks the closing box.
 */
#include "export/gui/export_dialog.h"

#include <filesystem>
#include <system_error>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "export/core/export_messages.h"
#include "export/core/export_run.h"
#include "export/core/export_templates.h"
#include "export/gui/export_progress_dialog.h"
#include "settings/core/settings.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

ExportDialog::ExportDialog(QWidget* owner, const Settings& settings,
                           UserInterface& ui)
    : TemplateDialog(ExportDialogTemplate(), owner, kHelpMsgExport),
      settings_(settings),
      ui_(ui) {}

void ExportDialog::OnInit() {
  // One format has to be checked from the start; Export takes whatever is not Maildir as mbox.
  ControlAs<QRadioButton>(kExportMbox)->setChecked(true);
  if (auto* fish = ControlAs<GraphicButton>(kExportFishButton))
    fish->SetIcon(FishIconName(FishKind::Yamame));
  ControlAs<QLineEdit>(kExportTarget)->setFocus();
}

bool ExportDialog::OnCommand(int id) {
  switch (id) {
    case 1:
      Export();
      return true;
    case kExportBrowse:
      ChooseTarget();
      return true;
    case kExportHelpButton:
      ShowHelpContext(this, kHelpMsgExport);
      return true;
    case kExportFishButton:
      OpenFishDialog(this, FishKind::Yamame);
      return true;
    default:
      // False tells the caller that the id was not handled here.
      return false;
  }
}

void ExportDialog::ChooseTarget() {
  OpenFileRequest request;
  request.title = QStringLiteral("書出し先");
  request.filters = {QStringLiteral("mbox (*.mbox)"),
                     QStringLiteral("All Files (*.*)")};
  request.start_dir = FsToQString(settings_.start_directory);
  // The target may be a file that the export is yet to create.
  request.must_exist = false;
  // An empty path leaves the target field as it was.
  const std::string path = GetOpenFilePath(this, request);
  if (!path.empty())
    ControlAs<QLineEdit>(kExportTarget)->setText(FsToQString(path));
}

void ExportDialog::Export() {
  ExportRequest request;
  request.format = ControlAs<QRadioButton>(kExportMaildir)->isChecked()
                       ? MailFormat::kMaildir
                       : MailFormat::kMbox;
  // Trimmed first, so a target of blanks alone is refused like an empty one, before anything is
  // started.
  request.target =
      QStringToFs(ControlAs<QLineEdit>(kExportTarget)->text().trimmed());
  if (request.target.empty()) {
    MessageBoxRequest box;
    box.caption = "メッセージ書出し";
    box.text = "書出し先を指定してください";
    box.icon = MessageIcon::Exclamation;
    ShowMessageBox(this, box);
    return;
  }
  // An mbox that is there already takes the messages it lacks, as the
  // command line's --append does, once the user agrees.
  std::error_code ec;
  // Only mbox asks; an existing Maildir target goes on without a question. The overload with `ec`
  // returns false on a failure where the other would throw.
  if (request.format == MailFormat::kMbox &&
      std::filesystem::exists(request.target, ec)) {
    if (ShowMessageBox(this, AppendQuestionBox(request.target)) !=
        MessageAnswer::Ok)
      return;
    request.append = true;
  }
  // Off the window thread, behind "書出し中" with "中止".
  ExportProgressDialog running(settings_, request, ui_, this);
  // Returns only when the run is over, so the report is complete when the boxes below read it.
  const ExportReport report = running.RunWithProgress();
  // The error is tested first: a report that holds both an error and a stop shows the error.
  if (report.error) {
    ShowMessageBox(this, *report.error);
  } else if (report.stopped) {
    ShowMessageBox(this,
                   ExportStoppedBox(report.written, report.held, report.files));
  } else {
    ShowMessageBox(this,
                   ExportSummaryBox(report.written, report.held, report.files));
  }
}

int OpenExportDialog(QWidget* owner, const Settings& settings,
                     UserInterface& ui) {
  ExportDialog dialog(owner, settings, ui);
  return dialog.Run();
}

}  // namespace zv::gui
