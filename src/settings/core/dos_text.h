// DOS text files, streamed with fixed buffers (no file is read whole).
//
// DosTextReader yields line pieces of at most max_piece bytes, as the C
// library's line read in text mode does: CR LF (or a lone LF) is one line
// end, handed out as a single "\n" and counted as one byte of its piece;
// a lone CR and NUL are ordinary bytes; a byte 0x1A ends the file. A line
// longer than a piece continues in the next piece. Each piece carries the
// byte offset in the file where it starts, so a viewer can seek back to
// it and a scan can report progress.
//
// DosTextWriter writes every "\n" as CR LF and reports write errors and
// close errors; a failed write is a failure of the operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace zv {

// Pieces of capture logs, accumulation files and list lines; index files.
inline constexpr std::size_t kTextPieceLength = 127;
inline constexpr std::size_t kIndexPieceLength = 31;

struct TextPiece {
  std::string_view text;     // ends with "\n" when line_end; valid until Next
  bool line_end = false;     // the piece ends its line
  std::uint64_t offset = 0;  // file offset of the piece's first byte
};

class DosTextReader {
 public:
  explicit DosTextReader(std::size_t max_piece = kTextPieceLength);
  ~DosTextReader();
  DosTextReader(const DosTextReader&) = delete;
  DosTextReader& operator=(const DosTextReader&) = delete;

  // False when the path cannot be opened for reading or is not a regular
  // file.
  bool Open(std::string_view path);
  // Starts reading again at a file offset that a piece reported.
  bool Seek(std::uint64_t offset);
  // The next piece; false at the end of the file (0x1A or the last byte)
  // or after a read error.
  bool Next(TextPiece* piece);
  void Close();

  bool is_open() const { return file_ != nullptr; }
  bool failed() const { return failed_; }          // a read error ended it
  std::uint64_t position() const { return pos_; }  // offset of next piece
  std::uint64_t size() const { return size_; }     // file size when opened

 private:
  int PeekByte();  // next raw byte, or -1 at the end
  void Refill();

  std::size_t max_piece_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;  // raw bytes from the file
  std::size_t start_ = 0, end_ = 0;
  std::vector<char> piece_;  // the piece handed out
  std::uint64_t pos_ = 0;    // file offset of buffer_[start_]
  std::uint64_t size_ = 0;
  bool eof_ = false;  // no more bytes (end, 0x1A or error)
  bool failed_ = false;
};

enum class WriteMode { kCreate, kAppend };

class DosTextWriter {
 public:
  DosTextWriter() = default;
  ~DosTextWriter();  // closes; call Close to learn of errors
  DosTextWriter(const DosTextWriter&) = delete;
  DosTextWriter& operator=(const DosTextWriter&) = delete;

  bool Open(std::string_view path, WriteMode mode);
  // Writes text with every "\n" as CR LF; false once any write failed.
  bool Write(std::string_view text);
  // Writes text and a CR LF.
  bool WriteLine(std::string_view text);
  // Flushes and closes; false when a write or the close failed.
  bool Close();

  bool is_open() const { return file_ != nullptr; }
  bool failed() const { return failed_; }

  // Test seam: every writer fails once this many more bytes have been
  // written by all writers together; a negative value switches it off.
  static void FailAfterBytesForTest(std::int64_t bytes);

 private:
  bool Put(std::string_view bytes);

  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace zv
