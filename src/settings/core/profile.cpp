/*
 * Loads an INI-style file into sections of raw lines, answers lookups and edits on that copy, and
 * writes the whole text back in one replacement. The constructor reads and indexes, Set and
 * RemoveSection change lines and mark the batch changed, and Commit or CommitTogether joins the
 * lines under the workspace lock and replaces the file. The index maps lower-case names to
 * positions, so whatever moves sections or lines has to keep it in step. The free functions at the
 * end make a batch for a single operation.
 */
#include "settings/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/core/ascii.h"
#include "foundation/core/workspace_lock.h"

#include "foundation/core/file_system.h"

namespace zv {

namespace {

// Settings files sit in the start-up directory, the directory of the
// file: its workspace lock keeps a write from changing them under a run of
// another program.
bool LockWorkspaceOf(const std::string& file, WorkspaceLock* lock) {
  // Waits up to kSettingsLockWaitMs (2000 ms). The lock object belongs to the caller, so it has to
  // outlive the replacement it guards.
  return lock->AcquireWithin(DirectoryOf(file), kSettingsLockWaitMs);
}

// Names are compared without regard to ASCII case.
std::string Lower(std::string_view name) { return AsciiLowered(name); }

// The name of a "[Section]" line (a missing "]" ends it at the line end).
bool SectionName(std::string_view line, std::string_view* name) {
  // Text after the "]" is ignored: "[Mail] x" and "[Mail" both give "Mail". The name is a view
  // into line.
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  std::string_view inner = t.substr(1);
  const std::size_t close = inner.find(']');
  if (close != std::string_view::npos) inner = inner.substr(0, close);
  *name = Trim(inner);
  return true;
}

// Both views point into the parsed line and hold just as long as that string is neither changed
// nor moved.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// The text up to its first NUL byte: what the old platform's profile
// calls, which took and gave C strings, saw of it.
std::string_view UpToNul(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find('\0'));
}

bool ParseKeyLine(std::string_view line, KeyLine* out) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c"; a line such as "=x" has
  // no key and is refused below.
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  out->key = Trim(t.substr(0, eq));
  // A value ends at a NUL, so that what is shown, what is checked and
  // the path a caller opens are one text.
  out->value = Trim(UpToNul(t.substr(eq + 1)));
  return !out->key.empty();
}

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Cut(std::string_view value, std::size_t buffer_size) {
  // Leaves room for the terminating NUL of a C buffer: size 8 keeps 7 bytes. The test for 0 keeps
  // buffer_size - 1 from wrapping round to a huge count.
  if (buffer_size == 0) return {};
  return std::string(value.substr(0, buffer_size - 1));
}

// The bytes of the file; false when it exists but cannot be read.
// *exists tells whether there was a file at all.
bool LoadBytes(const std::string& file, std::string* text, bool* exists) {
  *exists = false;
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the S_ISREG test then turns
  // such a file away.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A file or directory that is not there counts as success with *exists false, so a new file can
  // be created; other errors make the batch unloaded.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is tried again and not taken for a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  *exists = true;
  return true;
}

// The lines of a text without their line ends (LF or CR LF).
std::vector<std::string> SplitLines(std::string_view text) {
  // A line end at the very end of the text adds no empty line: "a\r\nb\r\n" gives "a" and "b", and
  // an empty text gives no lines.
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string_view line(text.data() + begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    begin = last ? end : end + 1;
  }
  return lines;
}

}  // namespace

ProfileBatch::ProfileBatch(std::string file) : file_(std::move(file)) {
  loaded_ = !file_.empty() && LoadBytes(file_, &original_, &existed_);
  // This element stays at index 0, so the named sections start at 1, which IndexSections and
  // RemoveSection rely on.
  sections_.emplace_back();  // the lines before the first section
  if (!loaded_) return;
  for (std::string& line : SplitLines(original_)) {
    std::string_view name;
    if (SectionName(line, &name)) {
      sections_.emplace_back();
      // name points into line, so it is copied in lower case before line is moved away below.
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
    // Comments count as text here and blank lines do not: for a header, "a=1" and a blank line,
    // insert_at is 2, so a new key goes before the blank line.
    if (!Trim(section.lines[at]).empty()) section.insert_at = at + 1;
  }
  IndexSections();
}

// Has to run again whenever positions in sections_ shift. emplace leaves an existing name alone,
// so the first of several sections with one name is the one found.
void ProfileBatch::IndexSections() {
  first_section_.clear();
  for (std::size_t i = 1; i < sections_.size(); ++i)
    first_section_.emplace(sections_[i].name, i);
}

const ProfileBatch::Section* ProfileBatch::FindSection(
    std::string_view section) const {
  // The pointer returned goes into sections_ and is invalid once that vector grows or is replaced.
  const auto it = first_section_.find(Lower(section));
  return it == first_section_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> ProfileBatch::Find(std::string_view section,
                                              std::string_view key) const {
  // The index holds just the line's position; the value is parsed from the line each time, so an
  // edited line needs no index update. An empty value is returned as empty text, while nullopt
  // means absent.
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
  // Starts past the header. Names come back as spelled in the file, and a key that occurs twice is
  // listed twice.
  for (std::size_t i = 1; i < s->lines.size(); ++i) {
    KeyLine kl;
    if (ParseKeyLine(s->lines[i], &kl)) keys.emplace_back(kl.key);
  }
  return keys;
}

void ProfileBatch::Set(std::string_view section, std::string_view key,
                       std::string_view value) {
  // The cut at NUL comes before the test for line breaks, so a break behind a NUL does not refuse
  // the change.
  section = UpToNul(section);
  key = UpToNul(key);
  value = UpToNul(value);
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) {
    // Nothing clears this flag: one refused Set makes the later commits of this batch fail,
    // including its valid changes.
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
    // Taken after push_back, which may have moved the sections in memory.
    found = &sections_.back();
  }
  Section& s = const_cast<Section&>(*found);
  const std::string lower_key = Lower(key);
  const auto it = s.keys.find(lower_key);
  if (it != s.keys.end()) {
    KeyLine kl;
    ParseKeyLine(s.lines[it->second], &kl);
    // Setting the value already there leaves changed_ alone, so a batch of such calls writes
    // nothing.
    if (kl.value == value) return;
    // Keeps the key's spelling from the file but drops the blanks: "mal = 3" set to 4 becomes
    // "mal=4". kl.key views the old line, so the new one is built before it is replaced.
    std::string line = std::string(kl.key) + "=" + std::string(value);
    s.lines[it->second] = std::move(line);
    changed_ = true;
    return;
  }
  // Only blank lines follow insert_at, so no key's line moves.
  if (s.insert_at == 0 && !s.name.empty()) s.insert_at = 1;
  // For a section just added, insert_at went from 0 to 1, so the first key lands right below the
  // header and insert_at becomes 2.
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
    // Removes each section of that name, not just the first. The test i > 0 protects the lines
    // before the first header, whose name is empty too.
    if (i > 0 && sections_[i].name == name)
      changed_ = true;
    else
      kept.push_back(std::move(sections_[i]));
  }
  sections_ = std::move(kept);
  IndexSections();
}

std::string ProfileBatch::Bytes() const {
  std::string bytes;
  for (const Section& section : sections_)
    for (const std::string& line : section.lines) {
      // Lines that ended in a bare LF, or a last line with no end, get CR LF as well once the file
      // is written.
      bytes += line;
      bytes += "\r\n";
    }
  return bytes;
}

void ProfileBatch::Committed(std::string bytes) {
  // To be called just after a successful replacement: CommitTogether hands original_ on as the
  // file's old bytes.
  original_ = std::move(bytes);
  existed_ = true;
  changed_ = false;
}

bool ProfileBatch::Commit() {
  // A refusal is tested first, so it is reported even when no other change was made. An unloaded
  // file with no changes still counts as success.
  if (refused_) return false;
  if (!changed_) return true;
  if (!loaded_) return false;
  WorkspaceLock lock;
  if (!LockWorkspaceOf(file_, &lock)) return false;
  std::string bytes = Bytes();
  if (!ReplaceFile(file_, bytes, faults_)) return false;
  Committed(std::move(bytes));
  return true;
}

PairFailure CommitTogether(ProfileBatch& first, ProfileBatch& second) {
  // Both batches are checked before either file is touched, so a refusal in the second leaves the
  // first unwritten.
  if (first.refused_ || (first.changed_ && !first.loaded_))
    return PairFailure::kFirst;
  if (second.refused_ || (second.changed_ && !second.loaded_))
    return PairFailure::kSecond;
  if (!second.changed_)
    return first.Commit() ? PairFailure::kNone : PairFailure::kFirst;
  if (!first.changed_)
    return second.Commit() ? PairFailure::kNone : PairFailure::kSecond;
  // The lock is for the first file's directory, and failing to get it is reported as kFirst.
  // LoadSettingsIn gives the settings and keyword files the same directory.
  WorkspaceLock lock;
  if (!LockWorkspaceOf(first.file_, &lock)) return PairFailure::kFirst;
  FileReplacement one{first.file_, first.Bytes(), std::nullopt};
  // nullopt stands for "there was no file", which differs from a file that was empty.
  if (first.existed_) one.old_bytes = first.original_;
  FileReplacement two{second.file_, second.Bytes(), std::nullopt};
  if (second.existed_) two.old_bytes = second.original_;
  const PairFailure failure = ReplaceFilesTogether(one, two, first.faults_);
  if (failure == PairFailure::kNone) {
    first.Committed(std::move(one.bytes));
    second.Committed(std::move(two.bytes));
  }
  return failure;
}

std::string ReadProfileString(std::string_view file, std::string_view section,
                              std::string_view key,
                              std::string_view default_value,
                              std::size_t buffer_size) {
  return ProfileBatch(std::string(file))
      .Read(section, key, default_value, buffer_size);
}

bool WriteProfileString(std::string_view file, std::string_view section,
                        std::string_view key, std::string_view value,
                        ReplacementFaults* faults) {
  ProfileBatch batch{std::string(file)};
  batch.set_faults(faults);
  batch.Set(section, key, value);
  return batch.Commit();
}

bool RemoveProfileSection(std::string_view file, std::string_view section) {
  // With no such file or section nothing is marked changed, so Commit returns true without taking
  // the lock.
  ProfileBatch batch{std::string(file)};
  batch.RemoveSection(section);
  return batch.Commit();
}

}  // namespace zv
