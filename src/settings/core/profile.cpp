#include "settings/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "foundation/core/file_system.h"

namespace zv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Names are compared without regard to ASCII case.
std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

// The name of a "[Section]" line (a missing "]" ends it at the line end).
bool SectionName(std::string_view line, std::string_view* name) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  std::string_view inner = t.substr(1);
  const std::size_t close = inner.find(']');
  if (close != std::string_view::npos) inner = inner.substr(0, close);
  *name = Trim(inner);
  return true;
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

bool ParseKeyLine(std::string_view line, KeyLine* out) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  out->key = Trim(t.substr(0, eq));
  out->value = Trim(t.substr(eq + 1));
  return !out->key.empty();
}

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Cut(std::string_view value, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  return std::string(value.substr(0, buffer_size - 1));
}

// Lines of the file without their line ends; false when the file exists
// but cannot be read.
bool LoadLines(const std::string& file, std::vector<std::string>* lines) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string_view line(text.data() + begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines->emplace_back(line);
    begin = last ? end : end + 1;
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a chain of symbolic links ends at (the path itself when it is
// not a link or does not exist).
std::string LinkTarget(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    std::string next(target, static_cast<std::size_t>(n));
    if (next.front() != '/') next = DirectoryOf(path) + "/" + next;
    path = std::move(next);
  }
  return path;
}

// Writes bytes to a temporary file beside target, flushes it to disk and
// renames it over target; the old file stays whole when anything fails.
bool ReplaceFileAtomically(const std::string& target, std::string_view bytes) {
  const std::string dir = DirectoryOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string base =
      slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // Keep the mode of the file replaced; a new file gets the usual mode.
  struct stat st {};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok =
      ::fchmod(fd, mode) == 0 && WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

}  // namespace

ProfileBatch::ProfileBatch(std::string file) : file_(std::move(file)) {
  std::vector<std::string> lines;
  loaded_ = !file_.empty() && LoadLines(file_, &lines);
  sections_.emplace_back();  // the lines before the first section
  if (!loaded_) return;
  for (std::string& line : lines) {
    std::string_view name;
    if (SectionName(line, &name)) {
      sections_.emplace_back();
      sections_.back().name = Lower(name);
      sections_.back().insert_at = 1;
    }
    Section& section = sections_.back();
    section.lines.push_back(std::move(line));
    const std::size_t at = section.lines.size() - 1;
    if (at == 0 && !section.name.empty()) continue;  // the header
    KeyLine kl;
    if (ParseKeyLine(section.lines[at], &kl))
      section.keys.emplace(Lower(kl.key), at);  // the first key counts
    if (!Trim(section.lines[at]).empty()) section.insert_at = at + 1;
  }
  IndexSections();
}

void ProfileBatch::IndexSections() {
  first_section_.clear();
  for (std::size_t i = 1; i < sections_.size(); ++i)
    first_section_.emplace(sections_[i].name, i);
}

const ProfileBatch::Section* ProfileBatch::FindSection(
    std::string_view section) const {
  const auto it = first_section_.find(Lower(section));
  return it == first_section_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> ProfileBatch::Find(std::string_view section,
                                              std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  const auto it = s->keys.find(Lower(key));
  KeyLine kl;
  if (it == s->keys.end() || !ParseKeyLine(s->lines[it->second], &kl))
    return std::nullopt;
  return std::string(kl.value);
}

std::string ProfileBatch::Read(std::string_view section, std::string_view key,
                               std::string_view default_value,
                               std::size_t buffer_size) const {
  const std::optional<std::string> value = Find(section, key);
  return Cut(value ? std::string_view(*value) : default_value, buffer_size);
}

std::vector<std::string> ProfileBatch::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = FindSection(section);
  if (!s) return keys;
  for (std::size_t i = 1; i < s->lines.size(); ++i) {
    KeyLine kl;
    if (ParseKeyLine(s->lines[i], &kl)) keys.emplace_back(kl.key);
  }
  return keys;
}

void ProfileBatch::Set(std::string_view section, std::string_view key,
                       std::string_view value) {
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) {
    refused_ = true;
    return;
  }
  const Section* found = FindSection(section);
  if (!found) {
    Section added;
    added.name = Lower(section);
    added.lines.push_back("[" + std::string(section) + "]");
    sections_.push_back(std::move(added));
    first_section_.emplace(sections_.back().name, sections_.size() - 1);
    found = &sections_.back();
  }
  Section& s = const_cast<Section&>(*found);
  const std::string lower_key = Lower(key);
  const auto it = s.keys.find(lower_key);
  if (it != s.keys.end()) {
    KeyLine kl;
    ParseKeyLine(s.lines[it->second], &kl);
    if (kl.value == value) return;
    std::string line = std::string(kl.key) + "=" + std::string(value);
    s.lines[it->second] = std::move(line);
    changed_ = true;
    return;
  }
  // Only blank lines follow insert_at, so no key's line moves.
  if (s.insert_at == 0 && !s.name.empty()) s.insert_at = 1;
  s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(s.insert_at),
                 std::string(key) + "=" + std::string(value));
  s.keys.emplace(lower_key, s.insert_at);
  ++s.insert_at;
  changed_ = true;
}

void ProfileBatch::RemoveSection(std::string_view section) {
  // What could not be read may hold the section: Commit must fail.
  if (!loaded_) changed_ = true;
  const std::string name = Lower(section);
  std::vector<Section> kept;
  kept.reserve(sections_.size());
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0 && sections_[i].name == name)
      changed_ = true;
    else
      kept.push_back(std::move(sections_[i]));
  }
  sections_ = std::move(kept);
  IndexSections();
}

bool ProfileBatch::Commit() {
  if (refused_) return false;
  if (!changed_) return true;
  if (!loaded_) return false;
  std::string bytes;
  for (const Section& section : sections_)
    for (const std::string& line : section.lines) {
      bytes += line;
      bytes += "\r\n";
    }
  if (!ReplaceFileAtomically(LinkTarget(file_), bytes)) return false;
  changed_ = false;
  return true;
}

std::string ReadProfileString(std::string_view file, std::string_view section,
                              std::string_view key,
                              std::string_view default_value,
                              std::size_t buffer_size) {
  return ProfileBatch(std::string(file))
      .Read(section, key, default_value, buffer_size);
}

bool WriteProfileString(std::string_view file, std::string_view section,
                        std::string_view key, std::string_view value) {
  ProfileBatch batch{std::string(file)};
  batch.Set(section, key, value);
  return batch.Commit();
}

bool RemoveProfileSection(std::string_view file, std::string_view section) {
  ProfileBatch batch{std::string(file)};
  batch.RemoveSection(section);
  return batch.Commit();
}

}  // namespace zv
