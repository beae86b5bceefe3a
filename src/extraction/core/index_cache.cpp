/*
 * Decides by comparing stamps whether a file's held messages can be reused or must be read again.
 * Build stamps the file, and on a match with the entry's stamp writes just the index file;
 * otherwise it refills the held messages from the file. After its writes a scan calls Appended,
 * which takes the new stamp, or Forget, which drops the entry. Fresh starts an entry with nothing
 * held, which answers no Build until Appended has stamped it.
 */
#include "extraction/core/index_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/core/dos_text.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

constexpr std::size_t kTail = 4096;

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

IndexCache::Stamp IndexCache::StampOf(const std::string& path) {
  Stamp stamp;
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the S_ISREG test then
  // leaves it as not existing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return stamp;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.mtime_ns = Nanoseconds(st.st_mtim);
    stamp.ctime_ns = Nanoseconds(st.st_ctim);
    // A file of 10000 bytes gives its last 4096, read from offset 5904; one of 100 bytes is kept
    // whole, from offset 0.
    const std::size_t n = stamp.size < kTail ? stamp.size : kTail;
    stamp.tail.resize(n);
    if (::pread(fd, stamp.tail.data(), n, static_cast<off_t>(stamp.size - n)) !=
        static_cast<ssize_t>(n))
      stamp.exists = false;  // unreadable: never taken as known
  }
  ::close(fd);
  return stamp;
}

// A missing or empty file counts as ending a line, since the first bytes appended to it start one.
bool IndexCache::EndsLine(const Stamp& stamp) {
  return !stamp.exists || stamp.tail.empty() || stamp.tail.back() == '\n';
}

bool IndexCache::KeysClosed(const Stamp& stamp, KeyRule rule) {
  if (!EndsLine(stamp)) return false;
  if (rule == KeyRule::kNumberToken) return true;
  std::string_view rest = stamp.tail;
  for (int i = 0; i < 2 && !rest.empty(); ++i) {
    const std::string_view piece = LastPieceOf(rest);
    // A piece that may begin before the tail is not known.
    if (piece.size() == rest.size() && stamp.size > stamp.tail.size())
      return false;
    // With "#12 x" and one more line at the end, the second round meets the "#" and refuses; with
    // two more lines after it, both rounds pass.
    if (piece[0] == '#') return false;
    rest.remove_suffix(piece.size());
  }
  return true;
}

IndexCache::Entry& IndexCache::EntryFor(const std::string& path) {
  // The file used last goes last: the one dropped for a new file is the
  // one used longest ago, never one of the pass that asks (a pass uses
  // at most kMaxEntries files).
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->path != path) continue;
    std::rotate(it, it + 1, entries_.end());
    return *entries_.back();
  }
  if (entries_.size() == kMaxEntries) entries_.erase(entries_.begin());
  // Entries are held by pointer, so rotating or growing the vector leaves the HeldMessages
  // addresses handed out earlier valid.
  entries_.push_back(std::make_unique<Entry>());
  entries_.back()->path = path;
  return *entries_.back();
}

bool IndexCache::WriteIndex(Entry& entry, const std::string& index_path,
                            WriteFaults* faults) {
  // Appending needs the index file exactly as this entry left it. If another entry has written the
  // same path since, the stamp differs and the file is written whole.
  const bool append = entry.index_path == index_path &&
                      entry.index_stamp.exists &&
                      entry.index_lines <= entry.held.size() &&
                      StampOf(index_path) == entry.index_stamp;
  // Cleared before the write, so that a failed one leaves no claim about what the index file
  // holds.
  entry.index_path.clear();
  if (!(append ? WriteIndexFile(index_path, entry.held, faults,
                                entry.index_lines, WriteMode::kAppend)
               : WriteIndexFile(index_path, entry.held, faults)))
    return false;
  entry.index_path = index_path;
  entry.index_lines = entry.held.size();
  entry.index_stamp = StampOf(index_path);
  return true;
}

HeldMessages* IndexCache::Build(const std::string& accumulation_path,
                                const std::string& index_path, KeyRule rule,
                                WriteFaults* faults) {
  Entry& entry = EntryFor(accumulation_path);
  const Stamp now = StampOf(accumulation_path);
  if (entry.usable && entry.rule == rule && now == entry.stamp && now.exists) {
    if (!WriteIndex(entry, index_path, faults)) {
      Forget(accumulation_path);
      return nullptr;
    }
    ++reused_;
    return &entry.held;
  }
  entry.usable = false;
  entry.rule = rule;
  entry.index_path.clear();
  if (!BuildIndexFile(accumulation_path, index_path, rule, &entry.held,
                      faults)) {
    Forget(accumulation_path);
    return nullptr;
  }
  entry.index_path = index_path;
  entry.index_lines = entry.held.size();
  entry.index_stamp = StampOf(index_path);
  // Known from here on only when what a scan appends starts a line.
  if (KeysClosed(now, rule) && StampOf(accumulation_path) == now) {
    entry.usable = true;
    entry.stamp = now;
  }
  return &entry.held;
}

HeldMessages* IndexCache::Fresh(const std::string& accumulation_path,
                                KeyRule rule) {
  Entry& entry = EntryFor(accumulation_path);
  entry.held.clear();
  entry.rule = rule;
  entry.index_path.clear();  // its index file no longer fits
  entry.usable = true;
  entry.stamp = Stamp{};
  return &entry.held;
}

void IndexCache::Appended(const std::string& accumulation_path) {
  Entry& entry = EntryFor(accumulation_path);
  if (!entry.usable) return Forget(accumulation_path);
  // Taken after the scan's last write; an earlier stamp would not match at the next Build, and the
  // file would be read again.
  entry.stamp = StampOf(accumulation_path);
  entry.usable = entry.stamp.exists && KeysClosed(entry.stamp, entry.rule);
}

void IndexCache::Forget(const std::string& accumulation_path) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->path == accumulation_path) {
      entries_.erase(it);
      return;
    }
  }
}

}  // namespace zv
