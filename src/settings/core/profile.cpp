#include "settings/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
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

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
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
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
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
  loaded_ = !file_.empty() && LoadLines(file_, &lines_);
  if (!loaded_) lines_.clear();
}

std::optional<std::string> ProfileBatch::Find(std::string_view section,
                                              std::string_view key) const {
  bool in_section = false;
  for (const std::string& line : lines_) {
    std::string_view name;
    if (SectionName(line, &name)) {
      if (in_section) return std::nullopt;  // the first section counts
      in_section = SameName(name, section);
      continue;
    }
    KeyLine kl;
    if (in_section && ParseKeyLine(line, &kl) && SameName(kl.key, key))
      return std::string(kl.value);
  }
  return std::nullopt;
}

std::string ProfileBatch::Read(std::string_view section, std::string_view key,
                               std::string_view default_value,
                               std::size_t buffer_size) const {
  const std::optional<std::string> value = Find(section, key);
  return Cut(value ? std::string_view(*value) : default_value, buffer_size);
}

std::vector<std::string> ProfileBatch::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  bool in_section = false;
  for (const std::string& line : lines_) {
    std::string_view name;
    if (SectionName(line, &name)) {
      if (in_section) break;
      in_section = SameName(name, section);
      continue;
    }
    KeyLine kl;
    if (in_section && ParseKeyLine(line, &kl)) keys.emplace_back(kl.key);
  }
  return keys;
}

void ProfileBatch::Set(std::string_view section, std::string_view key,
                       std::string_view value) {
  std::size_t header = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], &name) && SameName(name, section)) {
      header = i;
      break;
    }
  }
  if (header == lines_.size()) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + std::string(value));
    changed_ = true;
    return;
  }
  std::size_t insert_at = header + 1;  // after the section's last key line
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i], &name)) break;
    if (!Trim(lines_[i]).empty()) insert_at = i + 1;
    KeyLine kl;
    if (ParseKeyLine(lines_[i], &kl) && SameName(kl.key, key)) {
      if (kl.value == value) return;
      lines_[i] = std::string(kl.key) + "=" + std::string(value);
      changed_ = true;
      return;
    }
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                std::string(key) + "=" + std::string(value));
  changed_ = true;
}

void ProfileBatch::RemoveSection(std::string_view section) {
  // What could not be read may hold the section: Commit must fail.
  if (!loaded_) changed_ = true;
  std::vector<std::string> kept;
  kept.reserve(lines_.size());
  bool removing = false;
  for (std::string& line : lines_) {
    std::string_view name;
    if (SectionName(line, &name)) removing = SameName(name, section);
    if (removing)
      changed_ = true;
    else
      kept.push_back(std::move(line));
  }
  lines_ = std::move(kept);
}

bool ProfileBatch::Commit() {
  if (!changed_) return true;
  if (!loaded_) return false;
  std::string bytes;
  for (const std::string& line : lines_) {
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
