// The journal of an export that appends to an mbox: before the first
// message is added, ".NAME.zorvik-append" beside the mbox records the
// mbox (device and inode) and its length, on the disk before the write;
// it goes once the mbox is synced whole. An export killed mid-message
// leaves it, and the next export to that mbox (which holds the mbox's
// lock, as every export does) cuts the mbox back to that length first:
// the mbox never keeps half a message, whose next "From " line would be
// glued to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class AppendJournal {
 public:
  // The journal of the mbox at this path.
  void SetTarget(std::string_view mbox_path);
  const std::string& path() const { return path_; }

  // With the mbox open and locked: cuts it back to the length a journal
  // left behind records and removes the journal. A journal of another
  // file under the mbox's name (the mbox was replaced) is removed only.
  // False when a journal is there but cannot be read, the cut fails or it
  // cannot be removed.
  bool Restore(int mbox_fd);
  // Records the mbox's length before the first write; false when the
  // journal cannot be written (the export must not write then).
  bool Begin(int mbox_fd, std::uint64_t length);
  // Removes the journal: the mbox is whole (synced, or cut back).
  void End();

 private:
  std::string path_;
};

}  // namespace zv
