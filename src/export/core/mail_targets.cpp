#include "export/core/mail_targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "export/core/export_messages.h"
#include "foundation/core/ascii.h"
#include "foundation/core/file_system.h"

namespace zv {

namespace {

// Takes lines of a mail text and keeps the Message-IDs of its headers.
class IdScanner {
 public:
  IdScanner(bool mbox, std::set<std::string>* ids)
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
      if (!id.empty()) ids_->insert(id);
    }
    in_id_ = false;
    value_.clear();
  }

  bool mbox_;
  bool in_headers_;
  std::set<std::string>* ids_;
  bool in_id_ = false;
  std::string value_;
};

bool ScanFileIds(const std::string& path, bool mbox,
                 std::set<std::string>* ids) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  IdScanner scanner(mbox, ids);
  std::string line;
  while (std::getline(in, line))
    if (!scanner.Line(line)) break;
  return !in.bad();
}

// An empty file, or one that begins with a "From " line: anything else
// (a text, a log) is never taken for an mbox to append to.
bool LooksLikeMbox(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[5] = {};
  in.read(head, sizeof head);
  return in.gcount() == 0 ||
         std::string_view(head, static_cast<std::size_t>(in.gcount())) ==
             "From ";
}

// The message as mboxrd holds it: "From " line, quoted lines, blank line.
std::string MboxEntry(const MailMessage& mail) {
  std::string out = "From " + mail.envelope + " " + mail.asctime + "\n";
  const std::size_t body = mail.text.find("\n\n");
  const std::size_t split =
      body == std::string::npos ? mail.text.size() : body + 2;
  out.append(mail.text, 0, split);
  std::string_view rest = std::string_view(mail.text).substr(split);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    out += QuoteFromLine(line);
    out += '\n';
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  out += '\n';
  return out;
}

class MboxTarget : public MailTarget {
 public:
  ~MboxTarget() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool OpenNew(const std::string& path) {
    path_ = path;
    std::string temp = path + ".XXXXXX";
    fd_ = ::mkstemp(temp.data());
    if (fd_ < 0) return false;
    temp_ = temp;
    return true;
  }

  bool OpenAppend(const std::string& path) {
    path_ = path;
    if (!LooksLikeMbox(path) || !ScanFileIds(path, true, &ids_)) return false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    old_size_ = st.st_size;
    return true;
  }

  bool Deliver(const MailMessage& mail) override {
    if (!WriteAllBytes(fd_, MboxEntry(mail))) return false;
    ids_.insert(mail.message_id);
    return true;
  }

  bool Finish() override {
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) return false;
    if (temp_.empty()) return true;
    if (RenameNoReplace(temp_, path_) != 0) return false;
    temp_.clear();
    return true;
  }

  void Abandon() override {
    if (fd_ >= 0) {
      if (temp_.empty()) (void)::ftruncate(fd_, old_size_);
      ::close(fd_);
      fd_ = -1;
    }
    if (!temp_.empty()) RemoveFile(temp_);
    temp_.clear();
  }

 private:
  std::string path_;
  std::string temp_;  // the new mbox until it is complete
  int fd_ = -1;
  off_t old_size_ = 0;
};

class MaildirTarget : public MailTarget {
 public:
  bool Open(const std::string& path) {
    path_ = path;
    std::error_code ec;
    for (const char* sub : {"cur", "new", "tmp"}) {
      std::filesystem::create_directories(path + "/" + sub, ec);
      if (!std::filesystem::is_directory(path + "/" + sub, ec)) return false;
    }
    for (const char* sub : {"cur", "new"}) {
      std::filesystem::directory_iterator it(path + "/" + sub, ec), end;
      for (; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
          ScanFileIds(it->path().string(), false, &ids_);
      if (ec) return false;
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
    const std::string name = std::to_string(now.tv_sec) + ".M" +
                             std::to_string(now.tv_usec) + "P" +
                             std::to_string(::getpid()) + "Q" +
                             std::to_string(++count_) + "." + host_;
    const std::string temp = path_ + "/tmp/" + name;
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAllBytes(fd, mail.text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed ||
        RenameNoReplace(temp, path_ + "/new/" + name) != 0) {
      RemoveFile(temp);
      return false;
    }
    ids_.insert(mail.message_id);
    return true;
  }

  bool Finish() override { return true; }
  void Abandon() override {}

 private:
  std::string path_;
  std::string host_;
  long count_ = 0;
};

}  // namespace

std::string QuoteFromLine(std::string_view line) {
  std::size_t quotes = 0;
  while (quotes < line.size() && line[quotes] == '>') ++quotes;
  if (line.substr(quotes).starts_with("From ")) return ">" + std::string(line);
  return std::string(line);
}

void CollectMessageIds(std::string_view text, bool mbox,
                       std::set<std::string>* ids) {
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
      opened.error = TargetUnwritableBox(path);
    return opened;
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists && !append) {
    opened.error = TargetExistsBox(path);
    return opened;
  }
  auto target = std::make_unique<MboxTarget>();
  if (exists ? target->OpenAppend(path) : target->OpenNew(path))
    opened.target = std::move(target);
  else if (exists && !LooksLikeMbox(path))
    opened.error = TargetNoMboxBox(path);
  else
    opened.error = TargetUnwritableBox(path);
  return opened;
}

}  // namespace zv
