#include "extraction/core/index_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "foundation/core/dos_text.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

constexpr std::size_t kTail = 4096;
// Files of one run: the mail file, a few board and other files.
constexpr std::size_t kMaxEntries = 8;

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every index line of bytes ("token\r\n") added to tokens.
void AddLines(std::string_view bytes, IndexTokens* tokens) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) break;
    tokens->AddIndexLine(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
}

}  // namespace

IndexCache::Stamp IndexCache::StampOf(const std::string& path) {
  Stamp stamp;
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
    const std::size_t n = stamp.size < kTail ? stamp.size : kTail;
    stamp.tail.resize(n);
    if (::pread(fd, stamp.tail.data(), n, static_cast<off_t>(stamp.size - n)) !=
        static_cast<ssize_t>(n))
      stamp.exists = false;  // unreadable: never taken as known
  }
  ::close(fd);
  return stamp;
}

bool IndexCache::EndsLine(const Stamp& stamp) {
  return !stamp.exists || stamp.tail.empty() || stamp.tail.back() == '\n';
}

IndexCache::Entry& IndexCache::EntryFor(const std::string& path) {
  for (const auto& entry : entries_)
    if (entry->path == path) return *entry;
  if (entries_.size() == kMaxEntries) entries_.erase(entries_.begin());
  entries_.push_back(std::make_unique<Entry>());
  entries_.back()->path = path;
  return *entries_.back();
}

const IndexTokens* IndexCache::Build(const std::string& accumulation_path,
                                     const std::string& index_path,
                                     WriteFaults* faults) {
  Entry& entry = EntryFor(accumulation_path);
  const Stamp now = StampOf(accumulation_path);
  if (entry.usable && now == entry.stamp && now.exists) {
    DosTextWriter index;
    index.set_faults(faults);
    const bool written = PathFits(index_path) &&
                         index.Open(index_path, WriteMode::kCreate) &&
                         index.WriteRaw(entry.index_bytes) && index.Close();
    if (!written) {
      Forget(accumulation_path);
      return nullptr;
    }
    ++reused_;
    return &entry.tokens;
  }
  entry.usable = false;
  if (!BuildIndexFile(accumulation_path, index_path, &entry.tokens, faults)) {
    Forget(accumulation_path);
    return nullptr;
  }
  // Known from here on only when what a scan appends starts a line.
  if (EndsLine(now) && StampOf(accumulation_path) == now) {
    std::ifstream index(index_path, std::ios::binary);
    entry.index_bytes.assign(std::istreambuf_iterator<char>(index), {});
    entry.usable = !now.exists || !index.bad();
    entry.stamp = now;
  }
  return &entry.tokens;
}

void IndexCache::Fresh(const std::string& accumulation_path) {
  Entry& entry = EntryFor(accumulation_path);
  entry.tokens.clear();
  entry.index_bytes.clear();
  entry.usable = true;
  entry.stamp = Stamp{};
}

void IndexCache::Appended(const std::string& accumulation_path,
                          std::string_view index_lines) {
  Entry& entry = EntryFor(accumulation_path);
  if (!entry.usable) return Forget(accumulation_path);
  entry.index_bytes += index_lines;
  AddLines(index_lines, &entry.tokens);
  entry.stamp = StampOf(accumulation_path);
  entry.usable = entry.stamp.exists && EndsLine(entry.stamp);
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
