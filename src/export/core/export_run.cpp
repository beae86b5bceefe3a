#include "export/core/export_run.h"

#include <cerrno>

#include "archive/core/archive_messages.h"
#include "archive/core/message_fields.h"
#include "export/core/export_messages.h"
#include "export/core/mail_message.h"
#include "extraction/core/run_guard.h"
#include "foundation/core/file_system.h"
#include "foundation/core/workspace_lock.h"

namespace zv {

namespace {

// The boxes of the workspace's start: information goes to the user, the
// first error into the report.
class StartUi : public UserInterface {
 public:
  StartUi(UserInterface* ui, ExportReport* report) : ui_(ui), report_(report) {}
  MessageAnswer ShowMessage(const MessageBoxRequest& request) override {
    if (request.icon == MessageIcon::Information) {
      if (ui_) ui_->ShowMessage(request);
    } else if (!report_->error) {
      report_->error = request;
    }
    return MessageAnswer::Ok;
  }
  void SetWaitCursor(bool) override {}
  void EnableLogCommands(bool) override {}
  void SetInfoField(int, std::string_view) override {}

 private:
  UserInterface* ui_;
  ExportReport* report_;
};

}  // namespace

ExportReport RunExport(const Settings& settings, const ExportRequest& request,
                       const ExportHooks& hooks) {
  ExportReport report;
  const ExportProgress& progress = hooks.progress;
  WorkspaceLock lock;  // held to the export's end
  StartUi start_ui(hooks.ui, &report);
  if (!BeginWorkspaceExport(settings, start_ui, &lock)) {
    if (!report.error) report.error = TargetUnwritableBox(request.target);
    return report;
  }
  const std::vector<ArchiveFile> files =
      FindArchiveFiles(settings, request.query);
  if (files.empty()) {
    report.error = NoArchiveFilesBox();
    return report;
  }
  std::uint64_t total = 0;
  for (const ArchiveFile& file : files)
    total += FileSize(file.path).value_or(0);

  OpenedTarget opened =
      OpenMailTarget(request.format, request.target, request.append);
  if (!opened.target) {
    report.error = opened.error;
    return report;
  }
  MailTarget& target = *opened.target;
  const auto fail = [&](MessageBoxRequest box) {
    target.Abandon();
    report.error = std::move(box);
    return report;
  };

  std::uint64_t done = 0;
  for (const ArchiveFile& file : files) {
    ArchiveReader reader;
    if (!reader.Open(file.path))
      return fail(ArchiveUnreadableBox(
          PathWithReason(file.path, ReadProblem(file.path))));
    ArchiveMessage message;
    while (reader.Next(&message)) {
      if (hooks.stop && hooks.stop()) {
        report.stopped = true;
        if (!target.Finish()) return fail(TargetUnwritableBox(request.target));
        return report;
      }
      if (progress) progress(done + reader.position(), total);
      if (!MessageWanted(request.query, file, message)) continue;
      const MailMessage mail =
          ComposeMail(file, message, DeriveMessageFields(message));
      if (target.Holds(mail.message_id)) {
        ++report.held;
        continue;
      }
      if (!target.Deliver(mail))
        return fail(TargetUnwritableBox(PathWithReason(request.target, errno)));
      ++report.written;
    }
    if (reader.failed()) return fail(ArchiveUnreadableBox(file.path));
    done += reader.size();
    ++report.files;
  }
  if (!target.Finish()) return fail(TargetUnwritableBox(request.target));
  if (progress) progress(total, total);
  return report;
}

}  // namespace zv
