// The indexes of the accumulation files that one run appends to, kept
// between its scans. A run of many dated logs (an import of an archive)
// scans into the same month's file again and again; each scan must test
// against the file's whole content, and rebuilding the index from the
// file would read it all once per log. The cache instead takes the
// tokens and the index file's lines of what its own scans appended.
//
// It answers only for a file that is, by its inode, size, times and
// last 4 KiB, as the cache's last scan left it, and only while that
// file ends with a line end (so that what was appended reads back in
// the same pieces); otherwise the index is built from the file again.
// The index file is written at every scan as BuildIndexFile writes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extraction/core/index_file.h"

namespace zv {

class IndexCache {
 public:
  // BuildIndexFile for the file as it is now: the tokens (valid until
  // the next call of this cache), or nullptr where BuildIndexFile fails.
  const IndexTokens* Build(const std::string& accumulation_path,
                           const std::string& index_path,
                           WriteFaults* faults = nullptr);
  // The file is emptied for a scan in store mode "NEW".
  void Fresh(const std::string& accumulation_path);
  // A scan ended well; index_lines: the index file's lines (CR LF) of
  // the "#" pieces it appended.
  void Appended(const std::string& accumulation_path,
                std::string_view index_lines);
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
    Stamp stamp;
    bool usable = false;  // stamp and content agree with the file
    std::string index_bytes;
    IndexTokens tokens;
  };
  static Stamp StampOf(const std::string& path);
  static bool EndsLine(const Stamp& stamp);
  Entry& EntryFor(const std::string& path);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t reused_ = 0;
};

}  // namespace zv
