// One text file read by several DosTextReaders side by side (the scans
// of one capture log, one for each keyword entry): the file is read and
// its lines marked once, in blocks, into one window that holds the
// bytes every reader has yet to take. An attached reader reads the
// window as it would its own buffer; when each of them needs the next
// block (DosTextReader::NeedsRefill), ReadOn drops the bytes all of
// them passed and reads on. The readers go through the same block
// while it is in the processor's cache, and the pieces each gets are
// those it would get reading the file alone. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/core/dos_text.h"

namespace zv {

class SharedText {
 public:
  explicit SharedText(std::size_t max_piece = kTextPieceLength);
  ~SharedText();  // its readers are left closed
  SharedText(const SharedText&) = delete;
  SharedText& operator=(const SharedText&) = delete;

  // As DosTextReader::Open.
  bool Open(std::string_view path);
  // The reader (closed first; its pieces as long as the window's) reads
  // the file from its start. Only before the first ReadOn.
  bool Attach(DosTextReader* reader);
  // The reader is closed; its bytes no longer keep the window.
  void Detach(DosTextReader* reader);
  // Reads the next block; the window grows only when a reader lags by
  // more than a block.
  void ReadOn();

  bool is_open() const { return source_.is_open(); }
  bool at_end() const { return source_.at_end_; }
  bool failed() const { return source_.failed(); }
  std::uint64_t size() const { return source_.size(); }
  std::uint64_t bytes_read() const { return source_.bytes_read(); }

 private:
  // Points the reader at the window as it now stands.
  void Lend(DosTextReader* reader) const;

  DosTextReader source_;  // owns the file, the window and its marks
  std::vector<DosTextReader*> readers_;
};

}  // namespace zv
