/*
 * Streams DOS text over C stdio, with files opened in binary mode so that line ends are handled
 * here. For reading, Next builds a piece byte by byte through PeekByte, which calls Refill when
 * the raw buffer is used up, while pos_ keeps count of the file bytes taken. For writing, Write
 * and WriteLine send their bytes through Put, and a failure stays in failed_ until the next Open,
 * so that Close can still report it.
 */
#include "settings/core/dos_text.h"

#include <sys/stat.h>

#include <string>

namespace zv {

namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;
constexpr int kEndOfFileMark = 0x1A;

// Bytes all writers may still write before the test seam fails them.
std::int64_t g_write_budget = -1;

}  // namespace

// A piece length of 0 is raised to 1, as Next would otherwise take no byte and report the end at
// once.
DosTextReader::DosTextReader(std::size_t max_piece)
    : max_piece_(max_piece == 0 ? 1 : max_piece), buffer_(kReadBuffer) {
  piece_.reserve(max_piece_);
}

DosTextReader::~DosTextReader() { Close(); }

bool DosTextReader::Open(std::string_view path) {
  Close();
  const std::string p(path);
  file_ = std::fopen(p.c_str(), "rb");
  if (!file_) return false;
  struct stat st {};
  // fopen can succeed on a directory, so the file type is tested as well.
  if (::fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  pos_ = 0;
  start_ = end_ = 0;
  eof_ = failed_ = false;
  return true;
}

bool DosTextReader::Seek(std::uint64_t offset) {
  if (!file_ || ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
    return false;
  pos_ = offset;
  // The buffered bytes belong to the old position. Clearing eof_ lets reading go on even after an
  // end mark was met.
  start_ = end_ = 0;
  eof_ = failed_ = false;
  return true;
}

void DosTextReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  start_ = end_ = 0;
  eof_ = true;
}

void DosTextReader::Refill() {
  start_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  // A short read is not yet the end; only a read of nothing is, and ferror then tells an error
  // from the end.
  if (end_ == 0) {
    eof_ = true;
    failed_ = std::ferror(file_) != 0;
  }
}

int DosTextReader::PeekByte() {
  if (start_ == end_) {
    if (eof_ || !file_) return -1;
    Refill();
    if (start_ == end_) return -1;
  }
  // The cast keeps bytes from 0x80 up from becoming negative and passing for the -1 of the end.
  return static_cast<unsigned char>(buffer_[start_]);
}

bool DosTextReader::Next(TextPiece* piece) {
  piece_.clear();
  const std::uint64_t offset = pos_;
  bool line_end = false;
  while (piece_.size() < max_piece_) {
    const int c = PeekByte();
    if (c < 0) break;
    if (c == kEndOfFileMark) {
      // The mark ends the file: nothing after it is read.
      eof_ = true;
      // With the buffer dropped, PeekByte comes to its eof_ test, so later calls fail too.
      start_ = end_;
      break;
    }
    ++start_;
    ++pos_;
    // PeekByte refills if the CR was the last byte in the buffer. The pair adds 2 to pos_ but 1 to
    // the piece: "ab" and CR LF at offset 0 give a piece of 3 bytes, and the next one starts at 4.
    if (c == '\r' && PeekByte() == '\n') {
      ++start_;
      ++pos_;
      piece_.push_back('\n');
      line_end = true;
      break;
    }
    piece_.push_back(static_cast<char>(c));
    if (c == '\n') {
      line_end = true;
      break;
    }
  }
  // A last line without a line end is still handed out, with line_end false.
  if (piece_.empty()) return false;
  piece->text = std::string_view(piece_.data(), piece_.size());
  piece->line_end = line_end;
  piece->offset = offset;
  return true;
}

DosTextWriter::~DosTextWriter() {
  if (file_) std::fclose(file_);
}

void DosTextWriter::FailAfterBytesForTest(std::int64_t bytes) {
  g_write_budget = bytes;
}

bool DosTextWriter::Open(std::string_view path, WriteMode mode) {
  if (file_) Close();
  const std::string p(path);
  file_ = std::fopen(p.c_str(), mode == WriteMode::kAppend ? "ab" : "wb");
  failed_ = file_ == nullptr;
  return file_ != nullptr;
}

bool DosTextWriter::Put(std::string_view bytes) {
  if (!file_ || failed_) return false;
  if (g_write_budget >= 0) {
    // A write that exceeds the budget is refused whole: with 5 bytes left, 3 pass and the next 3
    // fail.
    if (static_cast<std::int64_t>(bytes.size()) > g_write_budget) {
      failed_ = true;
      return false;
    }
    g_write_budget -= static_cast<std::int64_t>(bytes.size());
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    failed_ = true;
  return !failed_;
}

bool DosTextWriter::Write(std::string_view text) {
  for (;;) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return text.empty() || Put(text);
    if (!Put(text.substr(0, nl)) || !Put("\r\n")) return false;
    text.remove_prefix(nl + 1);
  }
}

bool DosTextWriter::WriteLine(std::string_view text) {
  return Write(text) && Put("\r\n");
}

bool DosTextWriter::Close() {
  if (!file_) return !failed_;
  // Buffered bytes may fail to reach the file only now, so both the flush and the close count.
  if (std::fflush(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace zv
