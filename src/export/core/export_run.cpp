#include "export/core/export_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "export/core/export_messages.h"
#include "export/core/mail_message.h"
#include "export/core/mail_threads.h"
#include "export/core/message_entries.h"
#include "export/core/ordered_work.h"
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

// One message on its way: read on the reading thread, its own work
// done on a worker, then visited in file order on the calling thread.
struct ReadItem {
  std::string bytes;  // as the file holds it
  std::uint64_t offset = 0;
  std::uint64_t read_to = 0;             // the bytes of the files read up to it
  std::size_t file = 0;                  // in the files read
  ArchiveMessage message;                // its lines read where they are needed
  std::vector<std::string> spare_lines;  // room kept for later lines
  bool wanted = false;                   // by the reading's query
  // What the readings make of it on the worker.
  MessageFields fields;
  std::string title;  // UTF-8
  std::string id;
  std::uint64_t id_hash = 0;  // StableMessageId's
  bool reply = false;         // it may answer another (first reading)
  ThreadKeys keys;
  MessageEntries::Stored stored;
  bool composed = false;  // parts made (second reading)
  MailParts parts;
};

// The message's header (its kind and date) as MessageFromBytes reads
// it, its lines left as they are: most messages need no more on the
// first reading.
void ReadHeader(ReadItem& item) {
  const std::string_view bytes = item.bytes;
  const std::size_t lf = bytes.find('\n');
  std::string_view header = bytes.substr(0, lf);
  if (lf != std::string_view::npos && header.ends_with('\r'))
    header.remove_suffix(1);
  item.message.header_offset = item.offset;
  item.message.header = header;
  item.message.kind = HeaderKind(header, &item.message.header_date);
}

// The LFs of the text, eight bytes at a time: a byte is 0 after the
// XOR exactly when its high bit stays clear once its low seven bits
// are carried into it and it is or-ed in.
std::size_t CountLineEnds(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLow = 0x7F * kOnes;
  std::size_t n = 0, i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x = 0;
    std::memcpy(&x, text.data() + i, sizeof x);
    x ^= '\n' * kOnes;
    // One bit a byte, the low one; summed in the top byte.
    const std::uint64_t ends = ~(((x & kLow) + kLow) | x | kLow) >> 7;
    n += static_cast<std::size_t>((ends * kOnes) >> 56);
  }
  for (; i < text.size(); ++i) n += text[i] == '\n';
  return n;
}

// The whole message (MessageFromBytes), its lines' strings kept from
// message to message: first as many as the bytes hold lines, the rest
// set aside, so that no line's room is freed and made again.
void ReadWhole(ReadItem& item) {
  const std::string_view bytes = item.bytes;
  const std::size_t lf = bytes.find('\n');
  std::size_t count = 0;
  if (lf != std::string_view::npos) {
    const std::string_view rest = bytes.substr(lf + 1);
    count = CountLineEnds(rest);
    if (!rest.empty() && rest.back() != '\n') ++count;
  }
  std::vector<std::string>& lines = item.message.lines;
  std::vector<std::string>& spare = item.spare_lines;
  while (lines.size() > count) {
    spare.push_back(std::move(lines.back()));
    lines.pop_back();
  }
  while (lines.size() < count && !spare.empty()) {
    lines.push_back(std::move(spare.back()));
    spare.pop_back();
  }
  MessageFromBytes(bytes, item.offset, &item.message);
}

// Workers beside the reading thread: the reading and the writing in
// file order keep about this many busy.
constexpr std::size_t kMostWorkers = 6;

// Reads every wanted message of the files in order, asking hooks.stop
// before each; prepare(file, item) runs on a worker, visit(file, item)
// in file order. Messages are read whole before prepare when `whole`,
// else their header alone (prepare reads more with ReadWhole). A file
// that cannot be read ends the reading when `must(file)`, its path and
// the reason in *failed; else it is passed.
template <typename Prepare, typename Visit, typename Must>
ReadEnd ReadMessages(const std::vector<ArchiveFile>& files,
                     const ArchiveQuery& query, bool whole, const Must& must,
                     const Prepare& prepare, const Visit& visit,
                     const ExportHooks& hooks, std::uint64_t* done,
                     std::uint64_t total, std::string* failed) {
  StoredMessages reader;
  std::size_t file = 0;
  bool opened = false;
  bool open_next = true;
  std::uint64_t read = *done;  // the files before the one read
  // What ended the reading (on the reading thread) and the taking.
  ReadEnd read_end = ReadEnd::kAll, take_end = ReadEnd::kAll;
  const auto produce = [&](ReadItem& item) {
    while (file < files.size()) {
      if (open_next) {
        opened = reader.Open(files[file].path);
        open_next = false;
      }
      std::string_view bytes;
      if (opened && reader.NextBytes(&bytes, &item.offset)) {
        item.bytes.assign(bytes);
        item.file = file;
        item.read_to = read + reader.position();
        return true;
      }
      const ArchiveFile& f = files[file];
      if ((!opened || reader.failed()) && must(f)) {
        *failed = opened ? f.path : PathWithReason(f.path, ReadProblem(f.path));
        read_end = ReadEnd::kUnreadable;
        file = files.size();
        return false;
      }
      read += FileSize(f.path).value_or(0);
      ++file;
      open_next = true;
    }
    return false;
  };
  const auto work = [&](ReadItem& item) {
    if (whole)
      ReadWhole(item);
    else
      ReadHeader(item);
    item.wanted = MessageWanted(query, files[item.file], item.message);
    if (item.wanted) prepare(files[item.file], item);
  };
  const auto take = [&](ReadItem& item) {
    if (hooks.stop && hooks.stop()) {
      take_end = ReadEnd::kStopped;
      return false;
    }
    if (hooks.progress) hooks.progress(item.read_to, total);
    if (item.wanted && !visit(files[item.file], item)) {
      take_end = ReadEnd::kVisitEnded;
      return false;
    }
    return true;
  };
  RunOrdered<ReadItem>(WorkersFor(kMostWorkers), produce, work, take);
  *done = read;
  return take_end != ReadEnd::kAll ? take_end : read_end;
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
  // Each file's entry key, made once: the readings ask for it at every
  // message (both read `known`, items numbering its files).
  std::vector<std::string> entry_keys;
  for (const ArchiveFile& file : known) entry_keys.push_back(EntryKey(file));
  std::uint64_t total = 0;
  for (const ArchiveFile& file : known)
    total += 2 * FileSize(file.path).value_or(0);
  std::uint64_t done = 0;
  std::string failed;

  // First the entries of each message and the keys its replies look
  // their parents up by, before anything is written.
  MessageEntries entries;
  ThreadWants wants;
  const ArchiveFile* last_file = nullptr;
  // Before the messages of each file, in file order.
  const auto start = [&](const ArchiveFile& file) {
    if (&file == last_file) return;
    last_file = &file;
    entries.StartFile(file.entry_title);
  };
  // The message's lines, its bytes where they are them; the view holds
  // until the next message's on the same thread.
  const auto lines = [](const ReadItem& item) {
    thread_local std::string joined;
    return JoinedLines(item.bytes, &joined);
  };
  const auto identify = [&](ReadItem& item, std::string_view lines) {
    thread_local std::string scratch;
    item.id_hash =
        StableMessageId(item.message.kind, lines, &scratch, &item.id);
  };
  const ReadEnd learned = ReadMessages(
      known, all_months, false, writes,
      [&](const ArchiveFile&, ReadItem& item) {
        identify(item, lines(item));
        item.reply = MayBeReply(item.bytes);
        if (!item.reply) return;
        ReadWhole(item);
        HeaderText(DeriveMessageFields(item.message).title, &item.title);
        item.keys = ReadThreadKeys(entry_keys[item.file],
                                   item.message.kind == KeywordSet::kBoard, {},
                                   item.title);
      },
      [&](const ArchiveFile& file, const ReadItem& item) {
        start(file);
        entries.Add(item.id_hash);
        if (item.reply) wants.Add(item.keys);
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
  MailContext context;  // reused from message to message
  last_file = nullptr;
  // Written: a file to write and a message of the request's months.
  const auto written = [&](const ArchiveFile& file,
                           const ArchiveMessage& message) {
    return writes(file) && MessageWanted(request.query, file, message);
  };
  int write_error = 0;
  const ReadEnd read = ReadMessages(
      known, all_months, true, writes,
      [&](const ArchiveFile& file, ReadItem& item) {
        const std::string_view joined = lines(item);
        identify(item, joined);
        entries.PrefetchBucket(item.id_hash);
        item.fields = DeriveMessageFields(item.message);
        HeaderText(item.fields.title, &item.title);
        item.keys = ReadThreadKeys(entry_keys[item.file],
                                   item.message.kind == KeywordSet::kBoard,
                                   item.fields.token, item.title);
        item.composed = written(file, item.message);
        if (!item.composed) return;
        entries.PrefetchHashes(item.id_hash);
        ComposeMailParts(joined, item.fields, &item.parts);
        target.PrepareParts(&item.parts);
        item.stored = entries.Find(item.id_hash);
      },
      [&](const ArchiveFile& file, const ReadItem& item) {
        start(file);
        context.message_id = item.id;
        context.thread = threads.Links(item.keys, context.message_id);
        threads.Add(item.keys, context.message_id, context.thread);
        if (!item.composed || !entries.Take(item.stored)) return true;
        if (target.Holds(context.message_id)) {
          ++report.held;
          return true;
        }
        entries.TitlesOf(item.stored, &context.entry_titles);
        if (!target.Deliver(item.parts, context)) {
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
