#include "search/core/search_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "foundation/core/file_system.h"
#include "search/core/message_scan.h"
#include "store/core/archive_messages.h"
#include "store/core/message_fields.h"

namespace zv {

namespace {

MessageBoxRequest UnreadableBox(std::string_view path) {
  MessageBoxRequest r;
  r.caption = "検索エラー";
  r.text = "累積ファイルが読めません：";
  r.appended = path;
  r.icon = MessageIcon::Exclamation;
  return r;
}

MessageBoxRequest SpillFailedBox() {
  MessageBoxRequest r;
  r.caption = "検索エラー";
  r.text = "検索結果を一時ファイルに書けませんでした";
  r.icon = MessageIcon::Exclamation;
  return r;
}

// An accumulation file opened for reading, -1 when it cannot be or is
// no regular file (never waiting on a FIFO's writer).
int OpenSearchFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  if (fd >= 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

// The bytes [begin, end) of a file; false when they cannot be read.
bool ReadRange(int fd, std::uint64_t begin, std::uint64_t end,
               std::string* bytes) {
  bytes->resize(static_cast<std::size_t>(end - begin));
  return ReadAllBytesAt(fd, bytes->data(), bytes->size(), begin);
}

// The messages of one file (or a span of it) that the fast pass finds,
// as results when the query wants them: read from the block the fast
// pass had, else from the file, their first line with a word known.
class FileSearch {
 public:
  FileSearch(const ArchiveQuery& query, const ArchiveFile& file,
             const WordMatcher& words)
      : query_(query), file_(file), words_(words) {
    result_.file = file_;
  }

  // False when the file cannot be read.
  bool Run(const SearchFound& found, const BytesRead& progress) {
    const int fd = OpenSearchFile(file_.path);
    if (fd < 0) return false;
    std::vector<char> buffer;
    const bool ok = Run(fd, FileSpan{}, found, progress, &buffer, nullptr);
    ::close(fd);
    return ok;
  }
  // The span of the open file fd, read into *buffer, with the searches
  // of `tuning` (null: its own).
  bool Run(int fd, FileSpan span, const SearchFound& found,
           const BytesRead& progress, std::vector<char>* buffer,
           const ScanTuning* tuning) {
    fd_ = fd;
    bool read_failed = false;
    const MessageFound take = [&](const FoundMessage& message) {
      if (read_failed) return;
      switch (ResultOf(message)) {
        case Outcome::kResult:
          found(result_);
          break;
        case Outcome::kNone:
          break;
        case Outcome::kUnreadable:
          read_failed = true;
          break;
      }
    };
    const bool ok =
        ScanSpanForWords(fd, span, words_, take, progress, buffer, tuning);
    return ok && !read_failed;
  }

 private:
  enum class Outcome { kResult, kNone, kUnreadable };

  Outcome ResultOf(const FoundMessage& found) {
    std::string_view bytes = found.bytes;
    if (bytes.empty()) {
      if (!ReadRange(fd_, found.header_offset, found.end_offset, &spanning_))
        return Outcome::kUnreadable;
      bytes = spanning_;
    }
    // Lines as MessageFromBytes takes them: LF ends one, a CR before it
    // is none of it.
    std::string_view rest = bytes;
    const auto next_line = [&rest] {
      const std::size_t lf = rest.find('\n');
      std::string_view line = rest.substr(0, lf);
      if (lf == std::string_view::npos) {
        rest = {};
        return line;
      }
      if (line.ends_with('\r')) line.remove_suffix(1);
      rest.remove_prefix(lf + 1);
      return line;
    };
    wanted_.kind = HeaderKind(next_line(), &wanted_.header_date);
    if (!MessageWanted(query_, file_, wanted_)) return Outcome::kNone;
    rest = bytes.substr(
        static_cast<std::size_t>(found.first_line - found.header_offset));
    while (!rest.empty()) {
      const std::string_view line = next_line();
      words_.FindAll(line, &result_.matches);
      if (result_.matches.empty()) continue;
      result_.header_offset = found.header_offset;
      result_.header_date = wanted_.header_date;
      DeriveTitleFields(bytes, wanted_.kind, &result_.token, &result_.title);
      result_.line = line;
      return Outcome::kResult;
    }
    return Outcome::kNone;
  }

  const ArchiveQuery& query_;
  const ArchiveFile& file_;
  const WordMatcher& words_;
  int fd_ = -1;
  std::string spanning_;   // a message read from the file
  ArchiveMessage wanted_;  // its kind and header date, for the query
  SearchResult result_;    // reused: its strings keep their room
};

std::uint64_t TotalSize(const std::vector<ArchiveFile>& files) {
  std::uint64_t total = 0;
  for (const ArchiveFile& file : files)
    total += FileSize(file.path).value_or(0);
  return total;
}

// The output of the spans searched at once, written in their order: the
// span being written (the head) writes at once, the ones after it keep
// theirs, up to a limit in memory, the rest in a temporary file of their
// own (or, where none can be made, waiting for their turn).
//
// A span's kept output is touched only by the thread searching it while
// it runs, and once it is done only by the thread that writes it, so
// keeping takes no lock: the lock guards which span is the head and which
// are done. Only the head's thread writes while the head runs; the
// writes and the progress take turns on a lock of their own, which the
// progress skips rather than waits for.
class OrderedOutput {
 public:
  OrderedOutput(std::size_t files, const SearchOutput& output)
      : output_(output),
        limit_(output.kept_in_memory),
        pending_(files),
        done_(files, false) {}
  ~OrderedOutput() {
    for (Pending& p : pending_)
      if (p.spill) std::fclose(p.spill);
  }
  OrderedOutput(const OrderedOutput&) = delete;
  OrderedOutput& operator=(const OrderedOutput&) = delete;

  // Waits until span f is fewer than `ahead` spans after the head, so
  // that the output kept for the spans after the head stays bounded.
  void AwaitRoom(std::size_t f, std::size_t ahead) {
    if (f < head_.load(std::memory_order_acquire) + ahead) return;
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [&] { return f < head_.load() + ahead; });
  }

  // Output of span f, from the thread searching it.
  void Put(std::size_t f, std::string* text) {
    if (head_.load(std::memory_order_acquire) != f && Keep(f, text)) return;
    std::lock_guard write(write_mutex_);
    WritePending(&pending_[f]);
    output_.write(*text);
    text->clear();
  }

  // Span f is searched: all its output given.
  void Done(std::size_t f) {
    {
      std::lock_guard lock(mutex_);
      done_[f] = true;
      if (f != head_.load(std::memory_order_relaxed)) return;
      // The head and the spans after it done already go out now; the
      // next one still searched writes what it kept at its next output.
      std::lock_guard write(write_mutex_);
      std::size_t h = f;
      for (; h < done_.size() && done_[h]; ++h) WritePending(&pending_[h]);
      head_.store(h, std::memory_order_release);
    }
    turn_.notify_all();
  }

  // Runs f unless output is being written (then f is skipped).
  template <typename F>
  void UnlessBusy(const F& f) {
    std::unique_lock write(write_mutex_, std::try_to_lock);
    if (write.owns_lock()) f();
  }

  // False when a temporary file could not be written or read back.
  bool ok() const { return ok_; }

 private:
  struct Pending {
    std::vector<std::string> texts;  // kept in the order given
    std::size_t kept = 0;            // their bytes
    std::FILE* spill = nullptr;
    bool no_spill = false;  // no temporary file could be made
  };

  // Keeps the text of span f, not the head when it was asked; false when
  // f is the head by now, and the text is still to be written. A text
  // kept in memory is taken as it is, never copied: the searching thread
  // goes on in an emptied text of those written before.
  bool Keep(std::size_t f, std::string* text) {
    Pending& p = pending_[f];
    if (!p.spill && !p.no_spill && p.kept + text->size() > limit_) {
      p.spill = std::tmpfile();
      if (p.spill) {
        for (std::string& kept : p.texts) {
          Spill(&p, kept);
          GiveBack(&kept);
        }
        p.texts.clear();
        p.kept = 0;
      } else {
        p.no_spill = true;
      }
    }
    if (p.spill) {
      Spill(&p, *text);
      text->clear();
    } else if (p.kept + text->size() <= limit_) {
      p.kept += text->size();
      p.texts.push_back(std::move(*text));
      *text = TakeRoom();
    } else {
      std::unique_lock lock(mutex_);
      turn_.wait(lock, [&] { return head_.load() == f; });
      return false;
    }
    return true;
  }
  void Spill(Pending* p, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), p->spill) != text.size())
      ok_ = false;
  }
  // The output a span kept, now that it is its turn.
  void WritePending(Pending* p) {
    if (p->spill) {
      std::rewind(p->spill);
      std::string piece(64 << 10, '\0');
      std::size_t n = 0;
      while ((n = std::fread(piece.data(), 1, piece.size(), p->spill)) > 0)
        output_.write(std::string_view(piece.data(), n));
      if (std::ferror(p->spill)) ok_ = false;
      std::fclose(p->spill);
      p->spill = nullptr;
    }
    for (std::string& text : p->texts) {
      output_.write(text);
      GiveBack(&text);
    }
    p->texts.clear();
    p->kept = 0;
  }
  // An empty text with room: one of those written before where there is
  // one, since fresh memory costs a page fault every 4 KiB, more than
  // the search's output.
  std::string TakeRoom() {
    std::string text;
    std::lock_guard lock(room_mutex_);
    if (!room_.empty()) {
      text.swap(room_.back());
      room_.pop_back();
    }
    return text;
  }
  void GiveBack(std::string* text) {
    std::string kept;
    kept.swap(*text);
    if (kept.capacity() == 0) return;
    kept.clear();
    std::lock_guard lock(room_mutex_);
    room_.push_back(std::move(kept));
  }

  const SearchOutput& output_;
  const std::size_t limit_;
  std::mutex mutex_;        // head_'s changes and done_
  std::mutex write_mutex_;  // the writes, and the progress between them
  std::condition_variable turn_;
  std::atomic<std::size_t> head_{0};
  std::vector<Pending> pending_;
  std::vector<bool> done_;
  std::atomic<bool> ok_{true};
  std::mutex room_mutex_;
  std::vector<std::string> room_;  // emptied texts, their room kept
};

// A part of a file searched by one thread: the messages whose header
// lines stand from about `from` to about `to` (the span starts that
// SpanStartFrom finds there; the file's start and end for its first
// and last piece).
struct SearchPiece {
  std::size_t file = 0;
  std::uint64_t from = 0;
  std::uint64_t to = kToFileEnd;
  std::uint64_t size = 0;  // about its bytes, for the progress
};

// Every file in pieces of about `piece_bytes`, in file order; one piece
// for a file whose size is not known (its reading tells what is wrong).
std::vector<SearchPiece> SplitIntoPieces(const std::vector<ArchiveFile>& files,
                                         std::uint64_t piece_bytes) {
  std::vector<SearchPiece> pieces;
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::uint64_t size = FileSize(files[f].path).value_or(0);
    const std::uint64_t count = std::max<std::uint64_t>(
        1, size / piece_bytes + (size % piece_bytes > piece_bytes / 2));
    for (std::uint64_t i = 0; i < count; ++i) {
      SearchPiece piece;
      piece.file = f;
      piece.from = i * piece_bytes;
      piece.to = i + 1 == count ? kToFileEnd : (i + 1) * piece_bytes;
      piece.size = (i + 1 == count ? size : piece.to) - piece.from;
      pieces.push_back(piece);
    }
  }
  return pieces;
}

// The searches tuned to a file's start, made by the first of its
// pieces' threads for all of them.
struct FileTuning {
  std::once_flag once;
  std::shared_ptr<const ScanTuning> tuning;  // null: unread, each its own

  const ScanTuning* Of(int fd, const WordMatcher& words) {
    std::call_once(once, [&] {
      std::string sample(kTuningSample, '\0');
      ssize_t n = 0;
      do {
        n = ::pread(fd, sample.data(), sample.size(), 0);
      } while (n < 0 && errno == EINTR);
      if (n < 0) return;
      sample.resize(static_cast<std::size_t>(n));
      tuning = TuneScan(words, sample);
    });
    return tuning.get();
  }
};

// Searches one piece, with the span it stands for; false when the file
// cannot be read.
bool SearchPieceOf(const ArchiveQuery& query, const ArchiveFile& file,
                   const WordMatcher& words, const SearchPiece& piece,
                   FileTuning* tuning, const SearchFound& found,
                   const BytesRead& progress, std::vector<char>* buffer) {
  const int fd = OpenSearchFile(file.path);
  if (fd < 0) return false;
  FileSpan span;
  std::optional<std::uint64_t> begin = 0, end = kToFileEnd;
  if (piece.from > 0) begin = SpanStartFrom(fd, piece.from);
  if (begin && piece.to != kToFileEnd) end = SpanStartFrom(fd, piece.to);
  bool ok = begin && end;
  if (ok && *begin < *end) {
    span.begin = *begin;
    span.end = *end;
    ok = FileSearch(query, file, words)
             .Run(fd, span, found, progress, buffer, tuning->Of(fd, words));
  }
  ::close(fd);
  return ok;
}

}  // namespace

MessageBoxRequest NoSearchFilesBox() {
  MessageBoxRequest r;
  r.caption = "検索エラー";
  r.text = "検索する累積ファイルがありません";
  r.icon = MessageIcon::Exclamation;
  return r;
}

int DefaultSearchJobs() {
  // Past eight threads the search is bound by the memory it reads: on 15
  // processors, 1 GB of 釣果 in half the messages took 0.17 s with 8 and
  // 0.15 s with 15, for 0.93 and 1.07 s of CPU (0.83 s with one or four).
  // The few hundredths of a second more are not worth a seventh more of
  // the machine; --jobs asks for more.
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                    kMostDefaultSearchJobs);
}

SearchReport RunSearch(const Settings& settings, const ArchiveQuery& query,
                       const WordMatcher& words, const SearchFound& found,
                       const SearchProgress& progress) {
  SearchReport report;
  const std::vector<ArchiveFile> files = FindArchiveFiles(settings, query);
  report.no_files = files.empty();
  const std::uint64_t total = TotalSize(files);
  std::uint64_t done = 0;
  for (const ArchiveFile& file : files) {
    const SearchFound count = [&](const SearchResult& result) {
      ++report.matches;
      found(result);
    };
    std::uint64_t read = 0;
    const BytesRead step = [&](std::uint64_t bytes) {
      read = bytes;
      if (progress) progress(done + bytes, total);
    };
    if (!FileSearch(query, file, words).Run(count, step)) {
      report.errors.push_back(UnreadableBox(file.path));
      continue;
    }
    done += read;
    ++report.files;
  }
  return report;
}

SearchReport RunSearch(const Settings& settings, const ArchiveQuery& query,
                       const WordMatcher& words, const SearchOutput& output,
                       int jobs, const SearchProgress& progress) {
  return RunSearchIn(FindArchiveFiles(settings, query), query, words, output,
                     jobs, progress);
}

SearchReport RunSearchIn(const std::vector<ArchiveFile>& files,
                         const ArchiveQuery& query, const WordMatcher& words,
                         const SearchOutput& output, int jobs,
                         const SearchProgress& progress) {
  SearchReport report;
  report.no_files = files.empty();
  const std::vector<SearchPiece> pieces =
      SplitIntoPieces(files, std::max<std::uint64_t>(output.piece_bytes, 1));
  std::uint64_t total = 0;
  for (const SearchPiece& piece : pieces) total += piece.size;
  const std::size_t threads = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(jobs, 1)), pieces.size());
  OrderedOutput ordered(pieces.size(), output);
  std::atomic<std::size_t> next{0};
  std::atomic<long> matches{0};
  std::atomic<std::uint64_t> done{0};
  std::vector<char> failed(pieces.size(), 0);
  std::vector<FileTuning> tunings(files.size());
  const auto work = [&] {
    // A span's output goes out in pieces of this size.
    constexpr std::size_t kPiece = 64 << 10;
    std::string text;
    std::vector<char> buffer;  // the blocks read, its room kept
    long found = 0;            // counted here, added once
    for (std::size_t p = next++; p < pieces.size(); p = next++) {
      // Parts searched ahead of the head: as many as the threads, each
      // keeping up to kept_in_memory (a part's wait is rare, as the
      // head was taken first).
      ordered.AwaitRoom(p, threads + 1);
      const SearchPiece& piece = pieces[p];
      std::uint64_t reported = 0;
      const SearchFound take = [&](const SearchResult& result) {
        ++found;
        output.format(result, &text);
        if (text.size() >= kPiece) ordered.Put(p, &text);
      };
      const BytesRead step = [&](std::uint64_t bytes) {
        const std::uint64_t now = done += bytes - reported;
        reported = bytes;
        if (progress) ordered.UnlessBusy([&] { progress(now, total); });
      };
      failed[p] = !SearchPieceOf(query, files[piece.file], words, piece,
                                 &tunings[piece.file], take, step, &buffer);
      if (!text.empty()) ordered.Put(p, &text);
      ordered.Done(p);
    }
    matches += found;
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  report.matches = matches;
  if (!ordered.ok()) report.errors.push_back(SpillFailedBox());
  std::vector<char> file_failed(files.size(), 0);
  for (std::size_t p = 0; p < pieces.size(); ++p)
    if (failed[p]) file_failed[pieces[p].file] = 1;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (file_failed[f])
      report.errors.push_back(UnreadableBox(files[f].path));
    else
      ++report.files;
  }
  return report;
}

}  // namespace zv
