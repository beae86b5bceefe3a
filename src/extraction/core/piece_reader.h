// Reads a DOS text file in line pieces, fast enough for capture logs of
// hundreds of megabytes: CR LF (or a lone LF) is one line end, handed
// out as "\n"; a lone CR is an ordinary byte; a byte 0x1A ends the file.
// A piece ends after its line end or after max_piece bytes (the line end
// counted as one byte), whichever comes first, as the C library's line
// read does. Pieces are views into the reader's buffer, valid until the
// next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace zv {

class PieceReader {
 public:
  explicit PieceReader(std::size_t max_piece);
  ~PieceReader();
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;

  // False when the file cannot be opened for reading (a directory counts
  // as such).
  bool Open(std::string_view path);
  // The next piece; false at the end of the file or after a read error.
  bool Next(std::string_view* piece);
  void Close();

  bool failed() const { return failed_; }  // a read error ended the file
  std::uint64_t bytes_read() const { return bytes_read_; }  // from the file
  std::uint64_t size() const { return size_; }              // 0 when not known
  // Counts the refills of the buffer: a caller may report progress when
  // it changes.
  std::uint64_t refills() const { return refills_; }

 private:
  void Refill();

  std::size_t max_piece_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = true;  // nothing more will come from the file
  bool failed_ = false;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t refills_ = 0;
};

}  // namespace zv
