#include "extraction/core/piece_reader.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace zv {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

PieceReader::PieceReader(std::size_t max_piece)
    : max_piece_(max_piece < 1 ? 1 : max_piece) {}

PieceReader::~PieceReader() { Close(); }

bool PieceReader::Open(std::string_view path) {
  Close();
  const std::string name(path);
  std::error_code ec;
  // Opening a directory succeeds here, unlike on the old platform.
  if (std::filesystem::is_directory(name, ec)) return false;
  file_ = std::fopen(name.c_str(), "rb");
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the reader buffers itself
  const auto size = std::filesystem::file_size(name, ec);
  size_ = ec ? 0 : static_cast<std::uint64_t>(size);
  // Small files get a small buffer; it must hold a piece and its CR LF.
  const std::uint64_t wanted =
      size_ + 1 < kBufferSize ? size_ + 1 : kBufferSize;
  const std::size_t least = 2 * (max_piece_ + 2);
  buffer_.resize(wanted < least ? least : static_cast<std::size_t>(wanted));
  pos_ = end_ = 0;
  at_end_ = false;
  failed_ = false;
  bytes_read_ = 0;
  refills_ = 0;
  return true;
}

void PieceReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  at_end_ = true;
}

void PieceReader::Refill() {
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  while (!at_end_ && end_ < buffer_.size()) {
    const std::size_t got =
        std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    bytes_read_ += got;
    ++refills_;
    // 0x1A ends a DOS text file: what follows it is never read.
    if (const void* eof = std::memchr(buffer_.data() + end_, 0x1A, got)) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(eof) -
                                      buffer_.data());
      at_end_ = true;
      break;
    }
    end_ += got;
    if (got == 0) {
      if (std::ferror(file_)) failed_ = true;
      at_end_ = true;
    }
    // One read per refill is enough once a whole piece is in the buffer.
    if (end_ - pos_ > max_piece_) break;
  }
}

bool PieceReader::Next(std::string_view* piece) {
  // A piece with its CR LF spans at most max_piece + 1 bytes.
  if (end_ - pos_ <= max_piece_ && !at_end_) Refill();
  if (pos_ == end_) return false;
  char* const start = buffer_.data() + pos_;
  const std::size_t available = end_ - pos_;
  const std::size_t window =
      available < max_piece_ + 1 ? available : max_piece_ + 1;
  auto* lf = static_cast<char*>(std::memchr(start, '\n', window));
  if (lf) {
    char* content_end = lf;
    if (content_end > start && content_end[-1] == '\r') --content_end;
    const auto content = static_cast<std::size_t>(content_end - start);
    if (content + 1 <= max_piece_) {
      *content_end = '\n';  // CR LF becomes the one line end
      *piece = std::string_view(start, content + 1);
      pos_ += static_cast<std::size_t>(lf - start) + 1;
      return true;
    }
  }
  const std::size_t length = window < max_piece_ ? window : max_piece_;
  *piece = std::string_view(start, length);
  pos_ += length;
  return true;
}

}  // namespace zv
