#include "export/core/export_run.h"

#include "archive/core/archive_messages.h"
#include "archive/core/message_fields.h"
#include "export/core/export_messages.h"
#include "export/core/mail_message.h"
#include "foundation/core/file_system.h"

namespace zv {

ExportReport RunExport(const Settings& settings, const ExportRequest& request,
                       const ExportProgress& progress) {
  ExportReport report;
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
    if (!reader.Open(file.path)) return fail(ArchiveUnreadableBox(file.path));
    ArchiveMessage message;
    while (reader.Next(&message)) {
      if (progress) progress(done + reader.position(), total);
      if (!MessageWanted(request.query, file, message)) continue;
      const MailMessage mail =
          ComposeMail(file, message, DeriveMessageFields(message));
      if (target.Holds(mail.message_id)) {
        ++report.held;
        continue;
      }
      if (!target.Deliver(mail))
        return fail(TargetUnwritableBox(request.target));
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
