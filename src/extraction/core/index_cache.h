// The indexes of the accumulation files that one run appends to, kept
// between its scans. A run of many dated logs (an import of an archive)
// scans into the same month's file again and again; each scan must test
// against the file's whole content, and rebuilding the index from the
// file would read it all once per log. The cache instead keeps the held
// messages, to which its own scans add what they store.
//
// It answers only for a file that is, by its inode, size, times and
// last 4 KiB, as the cache's last scan left it, and only while that
// file ends with a line end (so that what was appended reads back in
// the same pieces) and, where a message is its first lines, no number
// line stands in its last two pieces (what is appended would become
// the lines of that message's identity); otherwise the index is built
// from the file again.
// The index file is written at every scan as BuildIndexFile writes it:
// the lines of the new messages appended where it is as the cache left
// it, else written whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/core/index_file.h"

namespace zv {

class IndexCache {
 public:
  // Files of one run (the mail file, a few board and other files): the
  // held messages of so many stay valid together.
  static constexpr std::size_t kMaxEntries = 8;
  // BuildIndexFile for the file as it is now: the held messages (valid
  // until the cache forgets the file, or kMaxEntries other files are
  // asked for; the scan adds those it stores), or nullptr where
  // BuildIndexFile fails.
  HeldMessages* Build(const std::string& accumulation_path,
                      const std::string& index_path, KeyRule rule,
                      WriteFaults* faults = nullptr);
  // The file is emptied for a scan in store mode "NEW": none held.
  HeldMessages* Fresh(const std::string& accumulation_path, KeyRule rule);
  // A scan ended well; the held messages hold those it stored.
  void Appended(const std::string& accumulation_path);
  // A scan failed: the file is read again next time.
  void Forget(const std::string& accumulation_path);
  // How many builds the cache answered without reading the file.
  std::uint64_t reused() const { return reused_; }

 private:
  struct Stamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtime_ns = 0, ctime_ns = 0;
    std::string tail;  // the last 4 KiB
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    std::string path;
    KeyRule rule = KeyRule::kNumberToken;
    Stamp stamp;
    bool usable = false;  // stamp and content agree with the file
    HeldMessages held;
    // The index file as this entry last wrote it, with so many lines.
    std::string index_path;
    Stamp index_stamp;
    std::size_t index_lines = 0;
  };
  static Stamp StampOf(const std::string& path);
  static bool EndsLine(const Stamp& stamp);
  // Whether appending leaves the identities of the file's messages as
  // they are: ends a line and, by rule, no key awaits later pieces.
  static bool KeysClosed(const Stamp& stamp, KeyRule rule);
  Entry& EntryFor(const std::string& path);
  // Writes the index file of the entry's held messages.
  bool WriteIndex(Entry& entry, const std::string& index_path,
                  WriteFaults* faults);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t reused_ = 0;
};

}  // namespace zv
