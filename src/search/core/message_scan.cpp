#include "search/core/message_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"
#include "search/core/byte_finder.h"
#include "search/core/sjis_fold.h"
#include "store/core/archive_messages.h"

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

// True when `at` starts a character of the line. A byte that cannot lead
// ends a character, so after it the lead-range bytes pair up: `at`
// starts one when an even number of them stands directly before it.
bool AtCharacterStart(const char* line, const char* at) {
  std::size_t leads = 0;
  while (at - leads > line && IsSjisLead(static_cast<unsigned char>(
                                  at[-1 - static_cast<std::ptrdiff_t>(leads)])))
    ++leads;
  return leads % 2 == 0;
}

// True when the line [line, line_end) holds the mark at the start of a
// character and within one of its pieces: a header line, if a number
// line follows it.
bool HeaderShaped(const char* line, const char* line_end) {
  const std::string_view text(line, static_cast<std::size_t>(line_end - line));
  const std::string_view mark = sjis::kSelectingTextMarkAsRead;
  if (std::memchr(line, mark[0], text.size()) == nullptr) return false;
  bool at_start = false;
  for (std::size_t at = text.find(mark);
       at != std::string_view::npos && !at_start; at = text.find(mark, at + 1))
    at_start = AtCharacterStart(line, line + at);
  return at_start && IsHeaderLine(text);
}

std::size_t Occurrences(const ByteFinder& finder, std::string_view text) {
  std::size_t n = 0;
  finder.Each(text.data(), text.data() + text.size(),
              [&n](const char*, std::size_t) -> const char* {
                ++n;
                return nullptr;
              });
  return n;
}

}  // namespace

// The finders of a scan, tuned to a sample of the text.
struct ScanTuning {
  std::optional<ByteFinder> mark;
  std::vector<std::pair<std::size_t, ByteFinder>> anchors;
};

// What a pass's reading of the bytes costs beside its compares (as
// work() counts them): a pass of memchr each for two anchors costs more
// than one pass for both.
constexpr std::size_t kPassReads = 3;

std::shared_ptr<const ScanTuning> TuneScan(const WordMatcher& words,
                                           std::string_view sample) {
  auto tuning = std::make_shared<ScanTuning>();
  const ByteCounts counts = CountBytes(sample);
  tuning->mark.emplace(
      std::vector<std::string>{std::string(sjis::kSelectingTextMarkAsRead)},
      counts);
  for (std::size_t w = 0; w < words.size(); ++w) {
    // The set of anchors the sample holds least often, found in one
    // pass for all or a pass each, whichever costs less (memchr for a
    // rare byte outruns a pass of pairs, but each pass reads the block
    // again).
    std::vector<ByteFinder> best;
    std::size_t best_cost = SIZE_MAX, best_hits = SIZE_MAX;
    const auto consider = [&](std::vector<ByteFinder> finders) {
      std::size_t hits = 0, cost = 0;
      for (const ByteFinder& f : finders) {
        hits += Occurrences(f, sample);
        // A stop of the pass costs a line's look, a step its reads and
        // its compares.
        cost += static_cast<std::size_t>(f.stop_share() *
                                         static_cast<double>(sample.size())) *
                    16 +
                (kPassReads + f.work()) * (sample.size() / 16);
      }
      if (hits < best_hits || (hits == best_hits && cost < best_cost)) {
        best_hits = hits;
        best = std::move(finders);
        best_cost = cost;
      }
    };
    for (const auto& set : words.anchor_sets(w)) {
      consider({ByteFinder(set, counts)});
      if (set.size() == 1) continue;
      std::vector<ByteFinder> each;
      for (const std::string& anchor : set)
        each.emplace_back(std::vector<std::string>{anchor}, counts);
      consider(std::move(each));
    }
    for (ByteFinder& f : best) tuning->anchors.emplace_back(w, std::move(f));
  }
  return tuning;
}

namespace {

// More than one line with a word in this many bytes: every header is
// found in one pass rather than looked for around each.
constexpr std::size_t kDenseWords = 2048;

class Scanner {
 public:
  // `tuning`: the finders, else tuned to the first block's sample.
  Scanner(const WordMatcher& words, const MessageFound& found,
          const ScanTuning* tuning)
      : words_(words),
        found_(found),
        all_((words.size() >= 64 ? ~0ULL : (1ULL << words.size()) - 1)),
        tuning_(tuning) {}

  // A block of whole lines starting at file offset base; `last`: the
  // file ends with it. Returns the bytes taken: all, but for a header-
  // shaped last line of a block that is not the last, which is given
  // again at the start of the next block (whether it heads a message
  // depends on the line after it).
  //
  // The words are looked for first; header lines are looked for only
  // around the lines where one stands (the header of each such line's
  // message and the one after it), at the start of the block while the
  // open message holds a word, and back from its end for the message
  // open after it. A block without a word costs its word pass and a few
  // lines.
  std::size_t Block(const char* block, std::size_t size, std::uint64_t base,
                    bool last) {
    block_ = block;
    base_ = base;
    end_ = block + size;
    events_.clear();
    words_found_.clear();
    if (!tuning_) {
      own_tuning_ = TuneScan(
          words_, std::string_view(block, std::min(size, kTuningSample)));
      tuning_ = own_tuning_.get();
    }
    const char* const end = end_;
    std::size_t taken = size;
    // Only the last line can have no line after it.
    const char* const last_line = size == 0 ? end : LineStart(block, end - 1);
    if (!last && last_line < end &&
        HeaderShaped(last_line, LineEnd(last_line, end)))
      taken = static_cast<std::size_t>(last_line - block);
    const char* const taken_end = block + taken;
    for (const auto& [word, finder] : tuning_->anchors) {
      const auto w = word;  // clang 14 cannot capture a structured binding
      const bool sure = words_.MatchedByItsBytes(w);
      EachLineHolding(finder, block, taken_end, [&](std::string_view line) {
        if (sure || words_.Holds(line, w))
          words_found_.push_back({static_cast<std::size_t>(line.data() - block),
                                  static_cast<int>(w)});
      });
    }
    // One finder visits its lines in order.
    if (tuning_->anchors.size() > 1)
      std::sort(words_found_.begin(), words_found_.end(), EventBefore);
    if (words_found_.size() * kDenseWords > size) {
      AllHeaders();
    } else {
      HeadersAroundWords(taken_end);
      // Headers first where a header line holds a word: it is no
      // message's. A header may have been found twice.
      std::sort(events_.begin(), events_.end(), EventBefore);
      events_.erase(std::unique(events_.begin(), events_.end(),
                                [](const Event& a, const Event& b) {
                                  return a.line == b.line && a.word == b.word;
                                }),
                    events_.end());
    }
    std::size_t header_line = SIZE_MAX;
    for (const Event& e : events_) {
      if (e.word < 0) {
        Finish(base + e.line);
        open_ = true;
        header_offset_ = base + e.line;
        header_line = e.line;
        continue;
      }
      if (!open_ || e.line == header_line) continue;
      if (mask_ == 0) first_line_ = base + e.line;
      mask_ |= 1ULL << e.word;
    }
    return taken;
  }

  // The message open ends before file offset `end`, which lies in the
  // block given last.
  void Finish(std::uint64_t end) {
    if (open_ && mask_ == all_) {
      FoundMessage message;
      message.header_offset = header_offset_;
      message.end_offset = end;
      message.first_line = first_line_;
      if (header_offset_ >= base_)
        message.bytes =
            std::string_view(block_ + (header_offset_ - base_),
                             static_cast<std::size_t>(end - header_offset_));
      found_(message);
    }
    open_ = false;
    mask_ = 0;
  }

 private:
  const WordMatcher& words_;
  const MessageFound& found_;
  const std::uint64_t all_;
  // Calls take(line) once for every line (line end not included) that
  // holds one of the finder's needles at the start of a character.
  template <typename Take>
  static void EachLineHolding(const ByteFinder& finder, const char* block,
                              const char* end, const Take& take) {
    finder.Each(block, end, [&](const char* at, std::size_t) -> const char* {
      const char* line = LineStart(block, at);
      if (!AtCharacterStart(line, at)) return nullptr;
      const char* line_end = LineEnd(at, end);
      take(std::string_view(line, static_cast<std::size_t>(line_end - line)));
      return line_end;
    });
  }

  // Where a word stands in nearly every message: every header line of
  // the block, in one pass.
  void AllHeaders() {
    EachLineHolding(*tuning_->mark, block_, end_, [&](std::string_view line) {
      const char* next = line.data() + line.size() + 1;
      if (next < end_ && *next == '#' && IsHeaderLine(line))
        AddHeader(line.data());
    });
    const std::size_t headers = events_.size();
    for (const Event& e : words_found_) {
      if (!std::binary_search(
              events_.begin(),
              events_.begin() + static_cast<std::ptrdiff_t>(headers),
              Event{e.line, -1}, EventBefore))
        events_.push_back(e);
    }
    // Both in order: headers first where a header line holds a word.
    std::inplace_merge(events_.begin(),
                       events_.begin() + static_cast<std::ptrdiff_t>(headers),
                       events_.end(), EventBefore);
  }

  // Else the header lines that the words' lines need alone.
  void HeadersAroundWords(const char* taken_end) {
    const char* const block = block_;
    // Header lines. `known`: the lines from the last word's on to it hold
    // no header line, and it is one (in events_) or the end.
    const char* known = block;
    if (open_ && mask_ != 0) known = AddHeaderFrom(block, taken_end);
    for (const Event& e : words_found_) {
      const char* line = block + e.line;
      if (line < known) {
        events_.push_back(e);
        continue;
      }
      // The header of its message (none: the message open before the
      // block), then where the message ends.
      const char* header = LastHeader(known, line);
      if (header) AddHeader(header);
      if (header != line) events_.push_back(e);
      known = AddHeaderFrom(NextLine(line), taken_end);
    }
    // The last header, for the message open after the block.
    if (known < taken_end)
      if (const char* header =
              LastHeader(known, LineStart(block, taken_end - 1)))
        AddHeader(header);
  }

  static bool EventBefore(const Event& a, const Event& b) {
    return a.line != b.line ? a.line < b.line : a.word < b.word;
  }
  const char* NextLine(const char* line) const {
    const char* e = LineEnd(line, end_);
    return e < end_ ? e + 1 : end_;
  }
  // True when the line starting at `line` heads a message: header-shaped,
  // with a number line after it in the block.
  bool IsHeaderAt(const char* line) const {
    const char* line_end = LineEnd(line, end_);
    return line_end + 1 < end_ && line_end[1] == '#' &&
           HeaderShaped(line, line_end);
  }
  // The first header line from `line` on before `stop`, in events_;
  // `stop` if none.
  const char* AddHeaderFrom(const char* line, const char* stop) {
    while (line < stop) {
      // Each line's end looked for once.
      const char* line_end = LineEnd(line, end_);
      if (line_end + 1 < end_ && line_end[1] == '#' &&
          HeaderShaped(line, line_end)) {
        AddHeader(line);
        return line;
      }
      line = line_end < end_ ? line_end + 1 : end_;
    }
    return stop;
  }
  // The last header line from `line` (a line start) back to `floor`,
  // both taken; null if none.
  const char* LastHeader(const char* floor, const char* line) const {
    if (IsHeaderAt(line)) return line;
    while (line > floor) {
      // The line before ends where the one looked at last begins.
      const char* after = line;
      line = LineStart(floor, line - 1);
      if (after < end_ && *after == '#' && HeaderShaped(line, after - 1))
        return line;
    }
    return nullptr;
  }
  void AddHeader(const char* line) {
    events_.push_back({static_cast<std::size_t>(line - block_), -1});
  }

  const ScanTuning* tuning_;
  std::shared_ptr<const ScanTuning> own_tuning_;
  std::vector<Event> events_;
  std::vector<Event> words_found_;
  const char* block_ = nullptr;
  const char* end_ = nullptr;
  std::uint64_t base_ = 0;
  bool open_ = false;
  std::uint64_t header_offset_ = 0;
  std::uint64_t mask_ = 0;
  std::uint64_t first_line_ = 0;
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
  std::vector<char> buffer;
  return ScanSpanForWords(fd.get(), FileSpan{}, words, found, progress, &buffer,
                          nullptr, block);
}

std::optional<std::uint64_t> SpanStartFrom(int fd, std::uint64_t offset) {
  // A message's header line is rarely more than a few lines away.
  constexpr std::size_t kRead = 8 << 10;
  // The file's bytes from `base` on, read as far as the lines looked at
  // need; the byte before `offset` tells whether a line starts there.
  std::string text;
  std::uint64_t base = offset == 0 ? 0 : offset - 1;
  bool at_end = false;
  const auto more = [&] {
    const std::size_t had = text.size();
    text.resize(had + kRead);
    ssize_t n = 0;
    do {
      n = ::pread(fd, text.data() + had, kRead, static_cast<off_t>(base + had));
    } while (n < 0 && errno == EINTR);
    text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    at_end = n == 0;
    return n >= 0;
  };
  // The line end from `from` on, with a byte after it; npos at the end.
  std::size_t line = 0;
  const auto line_end = [&](std::size_t from) -> std::optional<std::size_t> {
    for (;;) {
      const std::size_t lf = text.find('\n', from);
      if (lf != std::string::npos && lf + 1 < text.size()) return lf;
      if (at_end) return std::string::npos;
      // Keep the line looked at, drop what is before it.
      from = (lf != std::string::npos ? lf : text.size()) - line;
      text.erase(0, line);
      base += line;
      line = 0;
      if (!more()) return std::nullopt;
    }
  };
  if (!more()) return std::nullopt;
  if (offset > 0) {
    // The first line that starts at or after offset.
    if (text.empty()) return kToFileEnd;
    if (text[0] != '\n') {
      const auto lf = line_end(0);
      if (!lf) return std::nullopt;
      if (*lf == std::string::npos) return kToFileEnd;
      line = *lf;
    }
    line += 1;
  }
  for (;;) {
    const auto lf = line_end(line);
    if (!lf) return std::nullopt;
    if (*lf == std::string::npos) return kToFileEnd;
    const char* begin = text.data() + line;
    if (*begin != '#' && text[*lf + 1] == '#' &&
        HeaderShaped(begin, text.data() + *lf))
      return base + line;
    line = *lf + 1;
  }
}

bool ScanSpanForWords(int fd, FileSpan span, const WordMatcher& words,
                      const MessageFound& found, const BytesRead& progress,
                      std::vector<char>* buffer, const ScanTuning* tuning,
                      std::size_t block) {
  Scanner scanner(words, found, tuning);
  if (buffer->size() < block) buffer->resize(block);
  char* data = buffer->data();
  std::size_t used = 0;                 // bytes in the buffer
  std::uint64_t base = span.begin;      // file offset of the buffer's start
  std::uint64_t position = span.begin;  // where the next read starts
  bool at_end = false;
  while (!at_end) {
    if (used == buffer->size()) {  // a long line
      buffer->resize(buffer->size() * 2);
      data = buffer->data();
    }
    std::size_t want = buffer->size() - used;
    if (span.end != kToFileEnd)
      want = static_cast<std::size_t>(
          std::min<std::uint64_t>(want, span.end - position));
    const ssize_t n = want == 0 ? 0
                                : ::pread(fd, data + used, want,
                                          static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    used += static_cast<std::size_t>(n);
    position += static_cast<std::uint64_t>(n);
    at_end = n == 0;
    // The run of 0x1A that closes a text is no part of it; a 0x1A before
    // the file's last other byte is text. Such a run stands after the
    // last line end, so it is still in the buffer when the file ends.
    const bool file_end = at_end && position != span.end;
    while (file_end && used > 0 && data[used - 1] == kEndOfFile) --used;
    // Whole lines only, but everything once the span has ended.
    std::size_t whole = used;
    if (!at_end) {
      const void* nl = memrchr(data, '\n', used);
      if (!nl) continue;
      whole = static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
    }
    const std::size_t taken = scanner.Block(data, whole, base, at_end);
    if (at_end) scanner.Finish(base + whole);
    std::memmove(data, data + taken, used - taken);
    used -= taken;
    base += taken;
    if (progress) progress(base - span.begin);
  }
  return true;
}

}  // namespace zv
