// A DOS text read whole and marked once (its line ends and its "#"
// bytes, as a DosTextReader marks its buffer), for several readers that
// each go through all of it: the scans of one capture log read the
// file once instead of once per entry. The final run of 0x1A bytes is
// dropped as a reader drops it. Readers never change the image.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

class TextImage {
 public:
  // Reads a regular file of at most max_bytes whole; false when it is
  // none, is larger or cannot be read to its end (a reader of the file
  // itself then meets what it meets).
  bool Load(std::string_view path, std::uint64_t max_bytes);
  void Clear();

  bool loaded() const { return loaded_; }
  // The file's size when it was read; the text is at most that long.
  std::uint64_t file_size() const { return file_size_; }
  std::size_t text_size() const { return text_size_; }
  // The text followed by room for a reader's look past it; the marks
  // of its line ends and "#" bytes (MarkLines).
  char* text() { return bytes_.data(); }
  std::uint64_t* line_ends() { return lf_.data(); }
  std::uint64_t* leads() { return lead_.data(); }

 private:
  bool loaded_ = false;
  std::uint64_t file_size_ = 0;
  std::size_t text_size_ = 0;
  std::vector<char> bytes_;
  std::vector<std::uint64_t> lf_;
  std::vector<std::uint64_t> lead_;
};

}  // namespace zv
