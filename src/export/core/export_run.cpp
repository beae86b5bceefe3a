#include "export/core/export_run.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "archive/core/archive_messages.h"
#include "archive/core/message_fields.h"
#include "export/core/export_messages.h"
#include "export/core/mail_message.h"
#include "export/core/mail_threads.h"
#include "foundation/core/file_system.h"

namespace zv {

namespace {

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

// Which entries store each message (by Message-ID), read before the
// first message is written.
class EntriesOfMessages {
 public:
  void Add(const std::string& id, const std::string& title) {
    if (title.empty()) return;
    std::vector<std::string>& titles = of_id_[id];
    if (std::find(titles.begin(), titles.end(), title) == titles.end())
      titles.push_back(title);
  }
  std::vector<std::string> Of(const std::string& id) const {
    const auto found = of_id_.find(id);
    return found == of_id_.end() ? std::vector<std::string>{} : found->second;
  }

 private:
  std::unordered_map<std::string, std::vector<std::string>> of_id_;
};

// Reads every wanted message of the files in order; false when a file
// that must be read cannot be (`must(file)`), and `failed` names it.
template <typename Visit, typename Must>
bool ReadMessages(const std::vector<ArchiveFile>& files,
                  const ArchiveQuery& query, const Must& must,
                  const Visit& visit, const ExportProgress& progress,
                  std::uint64_t* done, std::uint64_t total,
                  std::string* failed) {
  for (const ArchiveFile& file : files) {
    ArchiveReader reader;
    bool ok = reader.Open(file.path);
    ArchiveMessage message;
    while (ok && reader.Next(&message)) {
      if (progress) progress(*done + reader.position(), total);
      if (MessageWanted(query, file, message) && !visit(file, message))
        return false;
    }
    ok = ok && !reader.failed();
    if (!ok && must(file)) {
      *failed = file.path;
      return false;
    }
    *done += FileSize(file.path).value_or(0);
  }
  return true;
}

}  // namespace

ExportReport RunExport(const Settings& settings, const ExportRequest& request,
                       const ExportProgress& progress) {
  ExportReport report;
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

  // First the entries of each message, before anything is written.
  EntriesOfMessages entries;
  if (!ReadMessages(
          known, all_months, writes,
          [&](const ArchiveFile& file, const ArchiveMessage& message) {
            entries.Add(StableMessageId(message), file.entry_title);
            return true;
          },
          progress, &done, total, &failed)) {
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
  ThreadIndex threads;
  std::unordered_set<std::string>
      handled;  // ids written or found held by this run
  bool unwritable = false;
  const bool read = ReadMessages(
      known, all_months, writes,
      [&](const ArchiveFile& file, const ArchiveMessage& message) {
        const MessageFields fields = DeriveMessageFields(message);
        const std::string title = HeaderText(fields.title);
        MailContext context;
        context.message_id = StableMessageId(message);
        const std::string entry = EntryKey(file);
        context.thread =
            threads.Links(entry, message.kind == KeywordSet::kBoard,
                          fields.token, title, context.message_id);
        threads.Add(entry, fields.token, title, context.message_id,
                    context.thread);
        if (!writes(file) || !MessageWanted(request.query, file, message) ||
            !handled.insert(context.message_id).second)
          return true;
        if (target.Holds(context.message_id)) {
          ++report.held;
          return true;
        }
        context.entry_titles = entries.Of(context.message_id);
        if (!target.Deliver(ComposeMail(message, fields, context))) {
          unwritable = true;
          return false;
        }
        ++report.written;
        return true;
      },
      progress, &done, total, &failed);
  const auto fail = [&](MessageBoxRequest box) {
    target.Abandon();
    report.error = std::move(box);
    return report;
  };
  if (unwritable) return fail(TargetUnwritableBox(request.target));
  if (!read) return fail(ArchiveUnreadableBox(failed));
  report.files = static_cast<long>(files.size());
  if (!target.Finish()) return fail(TargetUnwritableBox(request.target));
  if (progress) progress(total, total);
  return report;
}

}  // namespace zv
