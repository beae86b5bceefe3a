#include "foundation/core/text_image.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "foundation/core/dos_text.h"
#include "foundation/core/file_system.h"
#include "foundation/core/piece_scan.h"

namespace zv {

void TextImage::Clear() {
  loaded_ = false;
  file_size_ = 0;
  text_size_ = 0;
  bytes_.clear();
  lf_.clear();
  lead_.clear();
}

bool TextImage::Load(std::string_view path, std::uint64_t max_bytes) {
  Clear();
  // Opened as a reader opens it: never blocking on a FIFO or a device.
  std::uint64_t file_size = 0;
  const int fd = OpenRegularForReading(path, &file_size);
  if (fd < 0) return false;
  if (file_size > max_bytes) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(file_size);
  bytes_.resize(size + 1);
  std::size_t got = 0;
  bool failed = false;
  // Read to the end, which may lie past the size found (a log still
  // growing is read as far as the buffer holds, and then found larger).
  while (got <= size) {
    const ssize_t n = ::read(fd, bytes_.data() + got, bytes_.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed || got > size) {
    Clear();
    return false;
  }
  file_size_ = got;
  std::size_t text = got;
  while (text > 0 && bytes_[text - 1] == '\x1a') --text;
  text_size_ = text;
  bytes_.resize(text + 1);
  lf_.assign(text / 64 + 1, 0);
  lead_.assign(text / 64 + 1, 0);
  MarkLines(bytes_.data(), text, DosTextReader::kMarkedLead,
            {lf_.data(), lead_.data()});
  loaded_ = true;
  return true;
}

}  // namespace zv
