#include "export/core/export_run.h"

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "export/core/export_messages.h"
#include "export/core/mail_message.h"
#include "export/core/mail_threads.h"
#include "export/core/message_entries.h"
#include "export/core/message_id_set.h"
#include "export/core/stored_messages.h"
#include "extraction/core/run_guard.h"
#include "foundation/core/file_system.h"
#include "foundation/core/workspace_lock.h"
#include "store/core/archive_messages.h"
#include "store/core/message_fields.h"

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
  void SetInfoField(InfoField, std::string_view) override {}

 private:
  UserInterface* ui_;
  ExportReport* report_;
};

// The entry a file belongs to: its set and number, or its path when it
// was given by name.
std::string EntryKey(const ArchiveFile& file) {
  if (!file.kind) return "file:" + file.path;
  return std::string(SetWord(*file.kind)) + ":" + std::to_string(file.entry);
}

// The query without its months: the export learns from every month of
// the entries, so that a reply finds what it answers and a message
// stored by two entries names both, whichever months it writes.
ArchiveQuery AllMonths(ArchiveQuery query) {
  query.from.reset();
  query.to.reset();
  return query;
}

// How a reading of the files ended.
enum class ReadEnd { kAll, kStopped, kVisitEnded, kUnreadable };

// Reads every wanted message of the files in order, asking hooks.stop
// before each. A file that cannot be read ends the reading when
// `must(file)`, its path and the reason in *failed; else it is passed.
// `start(file)` before the messages of each file.
template <typename Start, typename Visit, typename Must>
ReadEnd ReadMessages(const std::vector<ArchiveFile>& files,
                     const ArchiveQuery& query, const Must& must,
                     const Start& start, const Visit& visit,
                     const ExportHooks& hooks, std::uint64_t* done,
                     std::uint64_t total, std::string* failed) {
  StoredMessages reader;
  ArchiveMessage message;  // its strings reused from message to message
  std::string_view bytes;
  for (const ArchiveFile& file : files) {
    const bool opened = reader.Open(file.path);
    start(file);
    while (opened && reader.Next(&message, &bytes)) {
      if (hooks.stop && hooks.stop()) return ReadEnd::kStopped;
      if (hooks.progress) hooks.progress(*done + reader.position(), total);
      if (MessageWanted(query, file, message) && !visit(file, message, bytes))
        return ReadEnd::kVisitEnded;
    }
    if ((!opened || reader.failed()) && must(file)) {
      *failed = opened ? file.path
                       : PathWithReason(file.path, ReadProblem(file.path));
      return ReadEnd::kUnreadable;
    }
    *done += FileSize(file.path).value_or(0);
  }
  return ReadEnd::kAll;
}

}  // namespace

ExportReport RunExport(const Settings& settings, const ExportRequest& request,
                       const ExportHooks& hooks) {
  ExportReport report;
  Preflight run;  // its lock held to the export's end
  StartUi start_ui(hooks.ui, &report);
  if (!PreflightRun(settings, start_ui, RunKind::kExport, &run)) {
    if (!report.error) report.error = TargetUnwritableBox(request.target);
    return report;
  }
  const std::vector<ArchiveFile> files =
      FindArchiveFiles(settings, request.query);
  if (files.empty()) {
    report.error = NoArchiveFilesBox();
    return report;
  }
  const ArchiveQuery all_months = AllMonths(request.query);
  const std::vector<ArchiveFile> known =
      request.query.files.empty() && (request.query.from || request.query.to)
          ? FindArchiveFiles(settings, all_months)
          : files;
  std::unordered_set<std::string> written_paths;
  for (const ArchiveFile& file : files) written_paths.insert(file.path);
  const auto writes = [&](const ArchiveFile& file) {
    return written_paths.count(file.path) != 0;
  };
  std::uint64_t total = 0;
  for (const ArchiveFile& file : known)
    total += 2 * FileSize(file.path).value_or(0);
  std::uint64_t done = 0;
  std::string failed;

  // First the entries of each message and the keys its replies look
  // their parents up by, before anything is written.
  MessageEntries entries;
  ThreadWants wants;
  std::string entry;  // the key of the file's entry
  std::string scratch;
  MailContext context;  // reused from message to message
  const auto start = [&](const ArchiveFile& file) {
    entries.StartFile(file.entry_title);
    entry = EntryKey(file);
  };
  const ReadEnd learned = ReadMessages(
      known, all_months, writes, start,
      [&](const ArchiveFile&, const ArchiveMessage& message,
          std::string_view bytes) {
        StableMessageId(message, &scratch, &context.message_id);
        entries.Add(MessageIdHash(context.message_id));
        if (MayBeReply(bytes)) {
          HeaderText(DeriveMessageFields(message).title, &scratch);
          wants.Add(entry, message.kind == KeywordSet::kBoard, scratch);
        }
        return true;
      },
      hooks, &done, total, &failed);
  entries.Seal();
  if (learned == ReadEnd::kStopped) {
    report.stopped = true;
    return report;
  }
  if (learned == ReadEnd::kUnreadable) {
    report.error = ArchiveUnreadableBox(failed);
    return report;
  }

  OpenedTarget opened =
      OpenMailTarget(request.format, request.target, request.append);
  if (!opened.target) {
    report.error = opened.error;
    return report;
  }
  MailTarget& target = *opened.target;
  ThreadIndex threads(&wants);
  MailMessage mail;
  std::string title;
  int write_error = 0;
  const ReadEnd read = ReadMessages(
      known, all_months, writes, start,
      [&](const ArchiveFile& file, const ArchiveMessage& message,
          std::string_view) {
        const MessageFields fields = DeriveMessageFields(message);
        HeaderText(fields.title, &title);
        StableMessageId(message, &scratch, &context.message_id);
        context.thread =
            threads.Links(entry, message.kind == KeywordSet::kBoard,
                          fields.token, title, context.message_id);
        threads.Add(entry, fields.token, title, context.message_id,
                    context.thread);
        const std::uint64_t id_hash = MessageIdHash(context.message_id);
        if (!writes(file) || !MessageWanted(request.query, file, message) ||
            !entries.Take(id_hash))
          return true;
        if (target.Holds(context.message_id)) {
          ++report.held;
          return true;
        }
        entries.TitlesOf(id_hash, &context.entry_titles);
        ComposeMail(message, fields, context, &mail);
        if (!target.Deliver(mail)) {
          write_error = errno;
          return false;
        }
        ++report.written;
        return true;
      },
      hooks, &done, total, &failed);
  const auto fail = [&](MessageBoxRequest box) {
    target.Abandon();
    report.error = std::move(box);
    return report;
  };
  if (read == ReadEnd::kVisitEnded)
    return fail(
        TargetUnwritableBox(PathWithReason(request.target, write_error)));
  if (read == ReadEnd::kUnreadable) return fail(ArchiveUnreadableBox(failed));
  report.stopped = read == ReadEnd::kStopped;
  report.files = static_cast<long>(files.size());
  if (!target.Finish()) return fail(TargetUnwritableBox(request.target));
  if (hooks.progress && !report.stopped) hooks.progress(total, total);
  return report;
}

}  // namespace zv
