// Profile files: "[Section]" lines and "key=value" lines, the program's
// own implementation of the old platform's private profile calls.
//
// Rules: section and key names are compared without regard to ASCII
// case; blanks around names and values are ignored; values are bytes
// (Shift-JIS or file-system bytes) passed through unchanged up to the
// first NUL byte, where a value ends (as the old platform's readers saw
// it); a value is cut to buffer_size - 1 bytes (the default too); a
// missing file, section or key gives the default. The first section of a name
// and its first key of a name count; a line beginning with ";" is a comment.
//
// A write keeps every other line as it was (comments too), replaces an
// existing key's value in place, adds a missing key after the last key
// line of its section and a missing section at the end of the file;
// removing a section removes its header and all its lines. Lines are
// written with CR LF; names and values given to a write end at their
// first NUL too. The file is replaced atomically (file_replacement.h),
// so a crash never leaves half a file, and two batches can be committed
// as one change.
// A file that exists but cannot be read is never overwritten: the write
// fails. A section, key or value holding CR or LF cannot be one line of
// the file (it would end the line and forge others): the write fails and
// the file stays as it was. A write holds the workspace lock of the
// file's directory while it replaces the file, waiting up to two seconds
// for another program's run to end; it fails when the run goes on.
// Every write reports success (true) or failure (false).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/core/file_replacement.h"

namespace zv {

// How long a settings write waits for another program's run to end.
inline constexpr int kSettingsLockWaitMs = 2000;

// The value of key in section, or default_value; at most
// buffer_size - 1 bytes of it (nothing when buffer_size is 0).
std::string ReadProfileString(std::string_view file, std::string_view section,
                              std::string_view key,
                              std::string_view default_value,
                              std::size_t buffer_size);

// Writes one key, creating the file and the section when needed.
bool WriteProfileString(std::string_view file, std::string_view section,
                        std::string_view key, std::string_view value,
                        ReplacementFaults* faults = nullptr);

// Removes the whole section with all its lines; true also when the file
// or the section is not there.
bool RemoveProfileSection(std::string_view file, std::string_view section);

// Many changes to one file, replaced once: loads the file when made,
// changes only the copy in memory, and Commit writes it (only when
// something changed). Storing a whole keyword set is one batch.
class ProfileBatch {
 public:
  explicit ProfileBatch(std::string file);

  const std::string& file() const { return file_; }
  // The faults of the disk the commits meet; none: the real disk.
  void set_faults(ReplacementFaults* faults) { faults_ = faults; }
  ReplacementFaults* faults() const { return faults_; }
  // False when the file exists but could not be read: Commit then fails
  // rather than replace what it could not read.
  bool loaded() const { return loaded_; }

  // As ReadProfileString, on the copy in memory.
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view default_value,
                   std::size_t buffer_size) const;
  std::optional<std::string> Find(std::string_view section,
                                  std::string_view key) const;
  // The key names of a section in file order (empty when it is absent).
  std::vector<std::string> Keys(std::string_view section) const;

  // A line break in section, key or value refuses the change, and
  // Commit then fails without writing.
  void Set(std::string_view section, std::string_view key,
           std::string_view value);
  void RemoveSection(std::string_view section);

  // Replaces the file atomically; true when nothing needed writing.
  bool Commit();

  friend PairFailure CommitTogether(ProfileBatch& first, ProfileBatch& second);

 private:
  // One section with its lines (the header line first), and the lines
  // before the first section as a section without a header.
  struct Section {
    std::string name;                // ASCII lower case; empty without a header
    std::vector<std::string> lines;  // without their line ends
    std::unordered_map<std::string, std::size_t> keys;  // lower key -> line
    std::size_t insert_at = 0;  // after the last line that is not blank
  };

  const Section* FindSection(std::string_view section) const;
  void IndexSections();
  std::string Bytes() const;  // the lines with CR LF
  void Committed(std::string bytes);

  std::string file_;
  std::string original_;  // the file's bytes when loaded or last written
  bool existed_ = false;  // there was a file
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> first_section_;
  bool loaded_ = true;
  bool changed_ = false;
  bool refused_ = false;  // a Set held a line break
  ReplacementFaults* faults_ = nullptr;
};

// Commits two batches of two files as one change: both files written
// (kNone), or the one that could not be written named and both files left
// as they were, byte for byte. A batch without changes is not written.
// The replacement meets the first batch's faults.
PairFailure CommitTogether(ProfileBatch& first, ProfileBatch& second);

}  // namespace zv
