#include "export/core/mail_targets.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "export/core/append_journal.h"
#include "export/core/export_messages.h"
#include "foundation/core/ascii.h"
#include "foundation/core/file_system.h"

namespace zv {

namespace {

// What an mbox target gathers before it writes.
constexpr std::size_t kMboxBlock = 256 * 1024;
// The messages a Maildir target writes to tmp/ before one sync.
constexpr std::size_t kMaildirBatch = 512;

// Takes lines of a mail text and keeps the Message-IDs of its headers.
class IdScanner {
 public:
  IdScanner(bool mbox, MessageIdSet* ids)
      : mbox_(mbox), in_headers_(!mbox), ids_(ids) {}
  ~IdScanner() { EndField(); }

  // False once a single message's headers have ended.
  bool Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (mbox_ && line.starts_with("From ")) {
      EndField();
      in_headers_ = true;
      return true;
    }
    if (!in_headers_) return mbox_;
    if (line.empty()) {
      EndField();
      in_headers_ = false;
      return mbox_;
    }
    if (line[0] == ' ' || line[0] == '\t') {
      if (in_id_) value_ += line;
      return true;
    }
    EndField();
    if (StartsWithNoCase(line, "message-id:")) {
      in_id_ = true;
      value_ = line.substr(11);
    }
    return true;
  }

 private:
  void EndField() {
    if (in_id_) {
      const std::string id = std::string(Trim(value_, kBlanksAndLineEnds));
      if (!id.empty()) ids_->Add(id);
    }
    in_id_ = false;
    value_.clear();
  }

  bool mbox_;
  bool in_headers_;
  MessageIdSet* ids_;
  bool in_id_ = false;
  std::string value_;
};

// Reads the Message-IDs of an open file from its start.
bool ScanFdIds(int fd, bool mbox, MessageIdSet* ids) {
  IdScanner scanner(mbox, ids);
  std::string line;
  char block[64 * 1024];
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    at += n;
    std::string_view rest(block, static_cast<std::size_t>(n));
    while (!rest.empty()) {
      const std::size_t nl = rest.find('\n');
      if (nl == std::string_view::npos) {
        line.append(rest);
        break;
      }
      line.append(rest.substr(0, nl));
      rest.remove_prefix(nl + 1);
      if (!scanner.Line(line)) return true;
      line.clear();
    }
  }
  if (!line.empty()) scanner.Line(line);
  return true;
}

// Opens a file of a target without blocking (a FIFO never hangs the
// export) and only when it is a regular file; -1 with *error set.
int OpenRegular(const std::string& path, int flags, int* error) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  struct stat st {};
  *error = ::fstat(fd, &st) == 0 ? RegularFileError(st) : errno;
  if (*error == 0 &&
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    *error = errno;
  if (*error != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ScanFileIds(const std::string& path, bool mbox, MessageIdSet* ids) {
  int error = 0;
  const int fd = OpenRegular(path, O_RDONLY, &error);
  if (fd < 0) return false;
  const bool read = ScanFdIds(fd, mbox, ids);
  ::close(fd);
  return read;
}

// An empty file, or one that begins with a "From " line: anything else
// (a text, a log) is never taken for an mbox to append to.
bool LooksLikeMbox(int fd) {
  char head[5] = {};
  const ssize_t n = ::pread(fd, head, sizeof head, 0);
  return n == 0 ||
         std::string_view(head, static_cast<std::size_t>(n < 0 ? 0 : n)) ==
             "From ";
}

// The last bytes of an open file of `size` bytes, at most four; empty
// when they cannot be read.
std::string FileTail(int fd, off_t size) {
  char tail[4];
  const off_t take = std::min<off_t>(size, sizeof tail);
  const ssize_t got =
      take > 0 ? ::pread(fd, tail, static_cast<std::size_t>(take), size - take)
               : 0;
  return got > 0 ? std::string(tail, static_cast<std::size_t>(got))
                 : std::string();
}

// Takes an exclusive flock without waiting; false when another export
// holds it.
bool LockTarget(int fd) {
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Where the next line from *search on that mboxrd quotes starts (a
// "From " after ">"s, or none, at a line's start), npos for none;
// *search moves past its "From ".
std::size_t NextQuotedLine(std::string_view body, std::size_t* search) {
  constexpr std::string_view kFrom = "From ";
  for (std::size_t at = body.find(kFrom, *search); at != std::string_view::npos;
       at = body.find(kFrom, at + 1)) {
    *search = at + 1;
    std::size_t line = at;
    while (line > 0 && body[line - 1] == '>') --line;
    if (line == 0 || body[line - 1] == '\n') return line;
  }
  *search = body.size();
  return std::string_view::npos;
}

// The end of an mbox entry's body: its last line ended, a blank line.
void EndMboxBody(std::string_view body, std::string* out) {
  if (!body.empty() && body.back() != '\n') *out += '\n';
  *out += '\n';
}

// A mail's body as mboxrd holds it, appended to *out: lines with
// "From " after their ">"s quoted, a line end where the last line lacks
// one, and the blank line that ends the message.
void AppendMboxBody(std::string_view body, std::string* out) {
  // The body is copied between the lines it quotes.
  std::size_t copied = 0, search = 0;
  for (std::size_t line = NextQuotedLine(body, &search);
       line != std::string_view::npos; line = NextQuotedLine(body, &search)) {
    out->append(body, copied, line - copied);
    *out += '>';
    copied = line;
  }
  out->append(body, copied, body.size() - copied);
  EndMboxBody(body, out);
}

// Where a mail text's body starts: after its first blank line.
std::size_t BodyStart(std::string_view text) {
  const std::size_t blank = text.find("\n\n");
  return blank == std::string_view::npos ? text.size() : blank + 2;
}

void AppendFromLine(std::string_view envelope, std::string_view asctime,
                    std::string* out) {
  *out += "From ";
  *out += envelope;
  *out += ' ';
  *out += asctime;
  *out += '\n';
}

// The message as mboxrd holds it, appended to *out: "From " line,
// header fields, quoted body, blank line.
void AppendMboxEntry(const MailMessage& mail, std::string* out) {
  AppendFromLine(mail.envelope, mail.asctime, out);
  const std::string_view text = mail.text;
  const std::size_t split = BodyStart(text);
  out->append(text, 0, split);
  AppendMboxBody(text.substr(split), out);
}

class MboxTarget : public MailTarget {
 public:
  ~MboxTarget() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // A new mbox is built in ".NAME.zorvik-new.XXXXXX" beside it, locked
  // while it is built: one that can be locked is a killed export's and
  // is removed; one that cannot is another export's, and this one stops.
  bool OpenNew(const std::string& path) {
    path_ = path;
    const std::string dir = DirectoryOf(path);
    const std::string prefix = "." + FileNameOf(path) + ".zorvik-new.";
    std::error_code ec;
    std::vector<std::string> stale;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.starts_with(prefix)) continue;
      int error = 0;
      const int fd =
          OpenRegular(it->path().string(), O_RDONLY | O_NOFOLLOW, &error);
      if (fd < 0) continue;
      const bool free = LockTarget(fd);
      ::close(fd);
      if (!free) return Refuse(TargetBusyBox(path));
      stale.push_back(it->path().string());
    }
    for (const std::string& file : stale) RemoveFile(file);
    std::string temp = (dir == "/" ? "" : dir) + "/" + prefix + "XXXXXX";
    fd_ = ::mkstemp(temp.data());
    if (fd_ < 0)
      return Refuse(TargetUnwritableBox(PathWithReason(path, errno)));
    temp_ = temp;
    if (!LockTarget(fd_)) return Refuse(TargetBusyBox(path));
    return true;
  }

  // The mbox is locked for the export's whole time, and what a killed
  // export appended is cut back first, so the file ends after a whole
  // message before anything is added.
  bool OpenAppend(const std::string& path) {
    path_ = path;
    journal_.SetTarget(path);
    int error = 0;
    fd_ = OpenRegular(path, O_RDWR | O_APPEND, &error);
    if (fd_ < 0)
      return Refuse(error == kNotRegularFile || error == EISDIR
                        ? TargetNoMboxBox(PathWithReason(path, error))
                        : TargetUnwritableBox(PathWithReason(path, error)));
    if (!LockTarget(fd_)) return Refuse(TargetBusyBox(path));
    if (!journal_.Restore(fd_))
      return Refuse(TargetUnwritableBox(journal_.path()));
    if (!LooksLikeMbox(fd_)) return Refuse(TargetNoMboxBox(path));
    if (!ScanFdIds(fd_, true, &ids_))
      return Refuse(TargetUnwritableBox(PathWithReason(path, errno)));
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
      return Refuse(TargetUnwritableBox(PathWithReason(path, errno)));
    old_size_ = st.st_size;
    end_ = MboxEndNeeded(FileTail(fd_, old_size_));
    return true;
  }

  bool Deliver(const MailMessage& mail) override {
    if (!BeginDelivery()) return false;
    AppendMboxEntry(mail, &pending_);
    return pending_.size() < kMboxBlock || WritePending();
  }

  // The parts' tail (the MIME fields and the body) quoted as the mbox
  // holds it: the header fields before it hold no blank line.
  void PrepareParts(MailParts* parts) const override {
    thread_local std::string quoted;
    const std::size_t split = BodyStart(parts->tail);
    const std::string_view body = std::string_view(parts->tail).substr(split);
    std::size_t search = 0;
    if (NextQuotedLine(body, &search) == std::string_view::npos) {
      // Nothing to quote (most mail): ended where it is (the body is
      // read before the first byte is appended).
      EndMboxBody(body, &parts->tail);
      return;
    }
    quoted.assign(parts->tail, 0, split);
    AppendMboxBody(std::string_view(parts->tail).substr(split), &quoted);
    parts->tail.swap(quoted);
  }

  bool Deliver(const MailParts& parts, const MailContext& context) override {
    if (!BeginDelivery()) return false;
    AppendFromLine(parts.envelope, parts.asctime, &pending_);
    pending_ += parts.head;
    AppendContextFields(context, &pending_);
    pending_ += parts.tail;
    return pending_.size() < kMboxBlock || WritePending();
  }

  bool Finish() override {
    if (!WritePending()) return false;
    const bool synced = ::fsync(fd_) == 0;
    if (synced && journaled_) journal_.End();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) return false;
    if (temp_.empty()) return true;
    if (RenameNoReplace(temp_, path_) != 0) return false;
    temp_.clear();
    return true;
  }

  void Abandon() override {
    pending_.clear();
    if (fd_ >= 0) {
      if (temp_.empty() && ::ftruncate(fd_, old_size_) == 0 &&
          ::fsync(fd_) == 0 && journaled_)
        journal_.End();
      ::close(fd_);
      fd_ = -1;
    }
    if (!temp_.empty()) RemoveFile(temp_);
    temp_.clear();
  }

  const std::optional<MessageBoxRequest>& refusal() const { return refusal_; }

 private:
  // Before each message: the journal before the first write, what the
  // old messages lack.
  bool BeginDelivery() {
    // The length before the first write is on the disk before it.
    if (temp_.empty() && !journaled_) {
      if (!journal_.Begin(fd_, static_cast<std::uint64_t>(old_size_)))
        return false;
      journaled_ = true;
    }
    EndOldMessages();
    return true;
  }
  // Before the first message appended: the line end and blank line the
  // mbox's last message lacks, so its last line keeps its own and the
  // new "From " line starts a message.
  void EndOldMessages() {
    pending_ += end_;
    end_.clear();
  }
  // The messages are written a block at a time, not one write each.
  bool WritePending() {
    if (pending_.empty()) return true;
    const bool written = WriteAllBytes(fd_, pending_);
    pending_.clear();
    return written;
  }

  bool Refuse(MessageBoxRequest box) {
    refusal_ = std::move(box);
    return false;
  }

  std::string path_;
  std::string temp_;  // the new mbox until it is complete
  int fd_ = -1;
  off_t old_size_ = 0;
  std::string end_;      // still to write before the first message
  std::string pending_;  // delivered, not yet written
  AppendJournal journal_;
  bool journaled_ = false;
  std::optional<MessageBoxRequest> refusal_;
};

// The name part that marks a file in tmp/ as one of ours: a killed
// export leaves it there, and the next export (holding the Maildir's
// lock) removes it.
constexpr std::string_view kOwnTempMark = "ZV.";

// "<seconds>.M<usec>P<pid>Q<n>ZV.<host>" of a delivery of ours.
bool IsOwnTempName(std::string_view name) {
  const std::size_t mark = name.find(kOwnTempMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  std::string_view unique = name.substr(0, mark);
  const auto digits = [&unique](char after) {
    std::size_t n = 0;
    while (n < unique.size() && unique[n] >= '0' && unique[n] <= '9') ++n;
    if (n == 0 || (after != '\0' && (n >= unique.size() || unique[n] != after)))
      return false;
    unique.remove_prefix(after == '\0' ? n : n + 1);
    return true;
  };
  if (!digits('.') || !unique.starts_with('M')) return false;
  unique.remove_prefix(1);
  return digits('P') && digits('Q') && digits('\0') && unique.empty();
}

class MaildirTarget : public MailTarget {
 public:
  ~MaildirTarget() override {
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }

  bool Open(const std::string& path) {
    path_ = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      return Refuse(TargetNotFolderBox(path));
    std::error_code ec;
    for (const char* sub : {"cur", "new", "tmp"}) {
      std::filesystem::create_directories(path + "/" + sub, ec);
      if (!std::filesystem::is_directory(path + "/" + sub, ec))
        return Refuse(TargetUnwritableBox(
            PathWithReason(path + "/" + sub, ec ? ec.value() : ENOTDIR)));
    }
    // One export at a time: the lock file stays (removing it would let
    // two exports lock two files).
    const std::string lock = path + "/.zorvik.lock";
    int error = 0;
    lock_fd_ = OpenRegular(lock, O_RDWR | O_CREAT | O_NOFOLLOW, &error);
    if (lock_fd_ < 0)
      return Refuse(TargetUnwritableBox(PathWithReason(lock, error)));
    if (::fstat(lock_fd_, &st) != 0 || st.st_nlink != 1)
      return Refuse(TargetUnwritableBox(lock));
    if (!LockTarget(lock_fd_)) return Refuse(TargetBusyBox(path));
    RemoveOwnLeftovers();
    for (const char* sub : {"cur", "new"}) {
      std::filesystem::directory_iterator it(path + "/" + sub, ec), end;
      for (; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
          ScanFileIds(it->path().string(), false, &ids_);
      if (ec)
        return Refuse(
            TargetUnwritableBox(PathWithReason(path + "/" + sub, ec.value())));
    }
    char host[256] = "localhost";
    ::gethostname(host, sizeof host - 1);
    host_ = host;
    // The Maildir rules: "/" and ":" may not stand in a name.
    for (char& c : host_)
      if (c == '/' || c == ':') c = '_';
    return true;
  }

  bool Deliver(const MailMessage& mail) override {
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    const std::string name =
        std::to_string(now.tv_sec) + ".M" + std::to_string(now.tv_usec) + "P" +
        std::to_string(::getpid()) + "Q" + std::to_string(++count_) +
        std::string(kOwnTempMark) + host_;
    const std::string temp = path_ + "/tmp/" + name;
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAllBytes(fd, mail.text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      RemoveFile(temp);
      return false;
    }
    batch_.push_back(name);
    return batch_.size() < kMaildirBatch || MoveBatch();
  }

  bool Finish() override {
    const bool moved = MoveBatch();
    SyncDirectory(path_ + "/new");
    return moved;
  }
  // What was not moved to new/ was never delivered.
  void Abandon() override {
    for (const std::string& name : batch_) RemoveFile(path_ + "/tmp/" + name);
    batch_.clear();
  }

  const std::optional<MessageBoxRequest>& refusal() const { return refusal_; }

 private:
  bool Refuse(MessageBoxRequest box) {
    refusal_ = std::move(box);
    return false;
  }

  // The files of the batch reach the disk in one sync of the file
  // system (a sync each took most of an export's time), and only then
  // move to new/: a file there is one whose bytes are on the disk.
  bool MoveBatch() {
    if (batch_.empty()) return true;
    const int dir =
        ::open((path_ + "/tmp").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::syncfs(dir) == 0;
    if (dir >= 0) ::close(dir);
    std::size_t moved = 0;
    while (synced && moved < batch_.size() &&
           RenameNoReplace(path_ + "/tmp/" + batch_[moved],
                           path_ + "/new/" + batch_[moved]) == 0)
      ++moved;
    batch_.erase(batch_.begin(),
                 batch_.begin() + static_cast<std::ptrdiff_t>(moved));
    if (batch_.empty()) return true;
    Abandon();
    return false;
  }

  // What a killed export of ours left in tmp/: never moved to new/, so
  // never delivered; the next export writes those messages again.
  void RemoveOwnLeftovers() {
    std::error_code ec;
    std::filesystem::directory_iterator it(path_ + "/tmp", ec), end;
    std::vector<std::string> leftovers;
    for (; !ec && it != end; it.increment(ec))
      if (IsOwnTempName(it->path().filename().string()))
        leftovers.push_back(it->path().string());
    for (const std::string& file : leftovers) RemoveFile(file);
  }

  std::string path_;
  std::string host_;
  long count_ = 0;
  std::vector<std::string> batch_;  // names in tmp/, written, not moved
  int lock_fd_ = -1;
  std::optional<MessageBoxRequest> refusal_;
};

}  // namespace

std::string MboxEndNeeded(std::string_view tail) {
  if (tail.empty() || tail.ends_with("\n\n") || tail.ends_with("\r\n\r\n"))
    return {};
  return tail.ends_with('\n') ? "\n" : "\n\n";
}

std::string QuoteFromLine(std::string_view line) {
  std::size_t quotes = 0;
  while (quotes < line.size() && line[quotes] == '>') ++quotes;
  if (line.substr(quotes).starts_with("From ")) return ">" + std::string(line);
  return std::string(line);
}

void CollectMessageIds(std::string_view text, bool mbox, MessageIdSet* ids) {
  IdScanner scanner(mbox, ids);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (!scanner.Line(text.substr(0, end))) break;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

OpenedTarget OpenMailTarget(MailFormat format, const std::string& path,
                            bool append) {
  OpenedTarget opened;
  if (format == MailFormat::kMaildir) {
    auto target = std::make_unique<MaildirTarget>();
    if (target->Open(path))
      opened.target = std::move(target);
    else
      opened.error = target->refusal();
    return opened;
  }
  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && !append) {
    opened.error = TargetExistsBox(path);
    return opened;
  }
  auto target = std::make_unique<MboxTarget>();
  if (exists ? target->OpenAppend(path) : target->OpenNew(path))
    opened.target = std::move(target);
  else
    opened.error = target->refusal();
  return opened;
}

}  // namespace zv
