// The messages of one accumulation file read for an export: the same
// messages, lines and offsets as ArchiveReader gives (header lines,
// line ends, a final run of 0x1A dropped), but found in large blocks
// of the file: the header mark is looked for in the bytes, not in each
// line, and every message is handed out whole in one pass, its strings
// reused from the message before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/core/archive_messages.h"

namespace zv {

class StoredMessages {
 public:
  StoredMessages() = default;
  ~StoredMessages();
  StoredMessages(const StoredMessages&) = delete;
  StoredMessages& operator=(const StoredMessages&) = delete;

  // False when the file cannot be opened or is no regular file.
  bool Open(const std::string& path);
  // The next message; false at the end of the file or after a read
  // error. `bytes`, when given, gets the message as the file holds it
  // (header line to the next header line), valid until the next call.
  bool Next(ArchiveMessage* message, std::string_view* bytes = nullptr);
  // The next message's bytes alone (MessageFromBytes reads them) and
  // the file offset where they start.
  bool NextBytes(std::string_view* bytes, std::uint64_t* offset);
  bool failed() const { return failed_; }
  // The file offset read up to.
  std::uint64_t position() const { return base_ + begin_; }

 private:
  enum class Found { kHeader, kNone, kUndecided };
  // The first header line that starts at or after `from` (a line
  // start): its start in *at. kNone: none before the last whole line
  // (*at is where the search may go on); kUndecided: the line at *at
  // may be one once more is read.
  Found FindHeader(std::size_t from, std::size_t* at) const;
  // Reads more, keeping the bytes from `keep` on; false at the end.
  bool ReadMore(std::size_t keep);
  // Where the bytes that are known whole lines end.
  std::size_t WholeEnd() const;

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t len_ = 0;       // bytes in buffer_
  std::size_t begin_ = 0;     // where the next message (or search) starts
  std::size_t scan_ = 0;      // where the search for the next header goes on
  std::uint64_t base_ = 0;    // file offset of buffer_[0]
  bool have_header_ = false;  // a header line starts at begin_
  bool at_end_ = false;       // the file is read whole; len_ ends its text
  bool failed_ = false;
};

}  // namespace zv
