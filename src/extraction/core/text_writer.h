// Writes a DOS text file from line pieces: a piece's line end "\n" goes
// to disk as CR LF. Every write and the close are checked; after a failed
// write nothing more is written and Close reports the failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zv {

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Empties or creates the file (append false), or appends to it,
  // creating it if it does not exist. False when it cannot be opened.
  bool Open(std::string_view path, bool append);
  void Write(std::string_view piece);
  // Flushes and closes; false when any write or the close failed.
  bool Close();
  // After Close: cuts the file back to its length when it was opened.
  void CutBack();

  std::uint64_t start_length() const { return start_length_; }

 private:
  void Flush();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string buffer_;
  std::uint64_t start_length_ = 0;
  bool failed_ = false;
};

}  // namespace zv
