/*
 * Collects pieces in memory and hands them to an unbuffered stdio stream in blocks of about 64
 * KiB, so a write error may surface only at a later Flush or at Close. failed_ carries that error
 * across calls until an Open succeeds. A caller therefore closes first, looks at the result, and
 * can then undo the appended part with CutBack.
 */
#include "extraction/core/text_writer.h"

#include <filesystem>
#include <system_error>

namespace zv {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TextWriter::~TextWriter() { Close(); }

bool TextWriter::Open(std::string_view path, bool append) {
  Close();
  path_.assign(path);
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) return false;
  file_ = std::fopen(path_.c_str(), append ? "ab" : "wb");
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the writer buffers itself
  start_length_ = 0;
  if (append && std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    if (end > 0) start_length_ = static_cast<std::uint64_t>(end);
  }
  buffer_.clear();
  // The spare 256 bytes take a short piece that crosses kBufferSize without a reallocation.
  buffer_.reserve(kBufferSize + 256);
  failed_ = false;
  return true;
}

void TextWriter::Write(std::string_view piece) {
  if (!file_ || failed_) return;
  // Only a final "\n" is turned into CR LF; one inside the piece goes out unchanged.
  if (!piece.empty() && piece.back() == '\n') {
    buffer_.append(piece.data(), piece.size() - 1);
    buffer_.append("\r\n", 2);
  } else {
    buffer_.append(piece);
  }
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextWriter::Flush() {
  if (buffer_.empty() || failed_) return;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    failed_ = true;
  buffer_.clear();
}

bool TextWriter::Close() {
  if (!file_) return !failed_;
  Flush();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void TextWriter::CutBack() {
  if (file_ || path_.empty()) return;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path_, ec))
    std::filesystem::resize_file(path_, start_length_, ec);
}

}  // namespace zv
