#include "search/core/search_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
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

// The bytes [begin, end) of a file; false when they cannot be read.
bool ReadRange(int fd, std::uint64_t begin, std::uint64_t end,
               std::string* bytes) {
  bytes->resize(static_cast<std::size_t>(end - begin));
  std::size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t n = ::pread(fd, bytes->data() + done, bytes->size() - done,
                              static_cast<off_t>(begin + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The messages of one file that the fast pass finds, as results when the
// query wants them: read from the block the fast pass had, else from
// the file, their first line with a word known.
class FileSearch {
 public:
  FileSearch(const ArchiveQuery& query, const ArchiveFile& file,
             const WordMatcher& words)
      : query_(query), file_(file), words_(words) {
    result_.file = file_;
  }

  // False when the file cannot be read.
  bool Run(const SearchFound& found, const BytesRead& progress) {
    fd_ = ::open(file_.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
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
    const bool ok = ScanFileForWords(file_.path, words_, take, progress);
    ::close(fd_);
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

// The output of the files searched at once, written in file order: the
// file being written (the head) writes at once, the ones after it keep
// theirs, up to a limit in memory, the rest in a temporary file of their
// own (or, where none can be made, waiting for their turn).
//
// A file's kept output is touched only by the thread searching it while
// it runs, and once it is done only by the thread that writes it, so
// keeping takes no lock: the lock guards which file is the head and which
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

  // Output of file f, from the thread searching it.
  void Put(std::size_t f, std::string* text) {
    if (head_.load(std::memory_order_acquire) != f && Keep(f, text)) return;
    std::lock_guard write(write_mutex_);
    WritePending(&pending_[f]);
    output_.write(*text);
    text->clear();
  }

  // File f is searched: all its output given.
  void Done(std::size_t f) {
    {
      std::lock_guard lock(mutex_);
      done_[f] = true;
      if (f != head_.load(std::memory_order_relaxed)) return;
      // The head and the files after it done already go out now; the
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
    std::string text;
    std::FILE* spill = nullptr;
    bool no_spill = false;  // no temporary file could be made
  };

  // Keeps the text of file f, not the head when it was asked; false when
  // f is the head by now, and the text is still to be written.
  bool Keep(std::size_t f, std::string* text) {
    Pending& p = pending_[f];
    if (!p.spill && !p.no_spill && p.text.size() + text->size() > limit_) {
      p.spill = std::tmpfile();
      if (p.spill) {
        Spill(&p, p.text);
        std::string().swap(p.text);
      } else {
        p.no_spill = true;
      }
    }
    if (p.spill) {
      Spill(&p, *text);
    } else if (p.text.size() + text->size() <= limit_) {
      p.text += *text;
    } else {
      std::unique_lock lock(mutex_);
      turn_.wait(lock, [&] { return head_.load() == f; });
      return false;
    }
    text->clear();
    return true;
  }
  void Spill(Pending* p, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), p->spill) != text.size())
      ok_ = false;
  }
  // The output a file kept, now that it is its turn.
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
    if (!p->text.empty()) output_.write(p->text);
    std::string().swap(p->text);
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
};

}  // namespace

MessageBoxRequest NoSearchFilesBox() {
  MessageBoxRequest r;
  r.caption = "検索エラー";
  r.text = "検索する累積ファイルがありません";
  r.icon = MessageIcon::Exclamation;
  return r;
}

int DefaultSearchJobs() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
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
  SearchReport report;
  const std::vector<ArchiveFile> files = FindArchiveFiles(settings, query);
  report.no_files = files.empty();
  const std::uint64_t total = TotalSize(files);
  OrderedOutput ordered(files.size(), output);
  std::atomic<std::size_t> next{0};
  std::atomic<long> matches{0};
  std::atomic<std::uint64_t> done{0};
  std::vector<char> failed(files.size(), 0);
  const auto work = [&] {
    // A file's output goes out in pieces of this size.
    constexpr std::size_t kPiece = 64 << 10;
    std::string text;
    for (std::size_t f = next++; f < files.size(); f = next++) {
      std::uint64_t reported = 0;
      const SearchFound take = [&](const SearchResult& result) {
        matches.fetch_add(1, std::memory_order_relaxed);
        output.format(result, &text);
        if (text.size() >= kPiece) ordered.Put(f, &text);
      };
      const BytesRead step = [&](std::uint64_t bytes) {
        const std::uint64_t now = done += bytes - reported;
        reported = bytes;
        if (progress) ordered.UnlessBusy([&] { progress(now, total); });
      };
      failed[f] = !FileSearch(query, files[f], words).Run(take, step);
      if (!text.empty()) ordered.Put(f, &text);
      ordered.Done(f);
    }
  };
  const std::size_t threads = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(jobs, 1)), files.size());
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  report.matches = matches;
  if (!ordered.ok()) report.errors.push_back(SpillFailedBox());
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (failed[f])
      report.errors.push_back(UnreadableBox(files[f].path));
    else
      ++report.files;
  }
  return report;
}

}  // namespace zv
