#include "search/core/message_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "archive/core/archive_messages.h"
#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr char kEndOfFile = '\x1A';

class Fd {
 public:
  explicit Fd(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// One line's event in a block: a header, or a word standing in it.
struct Event {
  std::size_t line;  // offset of the line's start in the block
  int word;          // -1 for a header line
};

const char* LineStart(const char* block, const char* at) {
  const void* nl = memrchr(block, '\n', static_cast<std::size_t>(at - block));
  return nl ? static_cast<const char*>(nl) + 1 : block;
}

const char* LineEnd(const char* at, const char* end) {
  const void* nl = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
  return nl ? static_cast<const char*>(nl) : end;
}

class Scanner {
 public:
  Scanner(const WordMatcher& words, const MessageFound& found)
      : words_(words),
        found_(found),
        all_((words.size() >= 64 ? ~0ULL : (1ULL << words.size()) - 1)) {}

  // A block of whole lines starting at file offset base.
  void Block(const char* block, std::size_t size, std::uint64_t base) {
    events_.clear();
    const char* const end = block + size;
    const std::string_view mark = sjis::kSelectingTextMarkAsRead;
    for (const char* at = block;;) {
      at = static_cast<const char*>(memmem(
          at, static_cast<std::size_t>(end - at), mark.data(), mark.size()));
      if (!at) break;
      const char* line = LineStart(block, at);
      const char* line_end = LineEnd(at, end);
      if (IsHeaderLine(std::string_view(
              line, static_cast<std::size_t>(line_end - line))))
        events_.push_back({static_cast<std::size_t>(line - block), -1});
      at = line_end;
    }
    for (std::size_t w = 0; w < words_.size(); ++w) {
      for (const std::string& anchor : words_.anchors(w)) {
        for (const char* at = block;;) {
          at = static_cast<const char*>(
              memmem(at, static_cast<std::size_t>(end - at), anchor.data(),
                     anchor.size()));
          if (!at) break;
          const char* line = LineStart(block, at);
          const char* line_end = LineEnd(at, end);
          if (words_.Holds(std::string_view(
                               line, static_cast<std::size_t>(line_end - line)),
                           w))
            events_.push_back(
                {static_cast<std::size_t>(line - block), static_cast<int>(w)});
          at = line_end;
          if (at == end) break;
        }
      }
    }
    // Headers first where a header line holds a word: it is no message's.
    std::sort(events_.begin(), events_.end(),
              [](const Event& a, const Event& b) {
                return a.line != b.line ? a.line < b.line : a.word < b.word;
              });
    std::size_t header_line = SIZE_MAX;
    for (const Event& e : events_) {
      if (e.word < 0) {
        Finish();
        open_ = true;
        header_offset_ = base + e.line;
        header_line = e.line;
        continue;
      }
      if (open_ && e.line != header_line) mask_ |= 1ULL << e.word;
    }
  }

  // The end of the file ends the last message.
  void Finish() {
    if (open_ && mask_ == all_) found_(header_offset_);
    open_ = false;
    mask_ = 0;
  }

 private:
  const WordMatcher& words_;
  const MessageFound& found_;
  const std::uint64_t all_;
  std::vector<Event> events_;
  bool open_ = false;
  std::uint64_t header_offset_ = 0;
  std::uint64_t mask_ = 0;
};

}  // namespace

bool ScanFileForWords(const std::string& path, const WordMatcher& words,
                      const MessageFound& found, const BytesRead& progress,
                      std::size_t block) {
  const Fd fd(path);
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  Scanner scanner(words, found);
  std::vector<char> buffer(block);
  std::size_t used = 0;    // bytes in the buffer
  std::uint64_t base = 0;  // file offset of buffer[0]
  bool at_end = false;
  while (!at_end) {
    if (used == buffer.size()) buffer.resize(buffer.size() * 2);  // a long line
    const ssize_t n =
        ::read(fd.get(), buffer.data() + used, buffer.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    const std::size_t fresh = static_cast<std::size_t>(n);
    if (const void* eof =
            std::memchr(buffer.data() + used, kEndOfFile, fresh)) {
      used = static_cast<std::size_t>(static_cast<const char*>(eof) -
                                      buffer.data());
      at_end = true;
    } else {
      used += fresh;
      at_end = n == 0;
    }
    // Whole lines only, but everything once the file has ended.
    std::size_t whole = used;
    if (!at_end) {
      const void* nl = memrchr(buffer.data(), '\n', used);
      if (!nl) continue;
      whole = static_cast<std::size_t>(static_cast<const char*>(nl) -
                                       buffer.data()) +
              1;
    }
    scanner.Block(buffer.data(), whole, base);
    std::memmove(buffer.data(), buffer.data() + whole, used - whole);
    used -= whole;
    base += whole;
    if (progress) progress(base);
  }
  scanner.Finish();
  return true;
}

}  // namespace zv
