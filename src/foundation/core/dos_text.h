// DOS text files, streamed through fixed buffers (no file is read whole),
// fast enough for capture logs of hundreds of megabytes.
//
// DosTextReader yields line pieces of at most max_piece bytes, as the C
// library's line read in text mode does: CR LF (or a lone LF) is one line
// end, handed out as a single "\n" and counted as one byte of its piece;
// a lone CR (also one as the last byte of the file) and NUL are ordinary
// bytes. The old platform's editors closed a text with one or more 0x1A
// bytes: such a final run is dropped, while a 0x1A anywhere before the
// file's last other byte is an ordinary byte, so a stray one never hides
// the rest of a log. A line longer than a piece continues
// in the next piece. Pieces are views into the reader's buffer, valid
// until the next call. Each piece carries the byte offset in the file
// where it starts, so a viewer can seek back to it.
//
// DosTextWriter writes every "\n" as CR LF through a buffer of its own;
// every flush and the close are checked, and after a failed write nothing
// more is written: the failure is the operation's, never success. It
// opens without blocking and writes only to a regular file: a FIFO, a
// device (/dev/null "stores" nothing, /dev/full never ends) or a
// directory is refused at once, and an existing file is emptied only
// after that check. A work file of the program is opened with
// LinkRule::kRefuse: a symbolic link planted under its name is never
// followed (it would empty the file it points to).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/core/piece_scan.h"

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

  // False when the path cannot be opened for reading or is a directory
  // (opening one succeeds on Linux, unlike on the old platform).
  bool Open(std::string_view path);
  // Starts reading again at a file offset that a piece reported.
  bool Seek(std::uint64_t offset);
  // The next piece; false at the end of the text or after a read error. Inline:
  // a scan of a capture log takes millions.
  bool Next(TextPiece* piece) {
    // A piece with its CR LF spans at most max_piece + 1 bytes: with that
    // many in the buffer, a CR at its end has its LF beside it.
    if (end_ - pos_ <= max_piece_ && !at_end_) Refill();
    if (pos_ == end_) return false;
    char* const start = buffer_.data() + pos_;
    piece->offset = base_ + pos_;
    const std::size_t available = end_ - pos_;
    const std::size_t window =
        available < max_piece_ + 1 ? available : max_piece_ + 1;
    if (char* lf = FindLineFeed(start, window)) {
      char* content_end = lf;
      if (content_end > start && content_end[-1] == '\r') --content_end;
      const auto content = static_cast<std::size_t>(content_end - start);
      if (content + 1 <= max_piece_) {
        *content_end = '\n';  // CR LF becomes the one line end
        piece->text = std::string_view(start, content + 1);
        piece->line_end = true;
        pos_ += static_cast<std::size_t>(lf - start) + 1;
        return true;
      }
    }
    const std::size_t length = window < max_piece_ ? window : max_piece_;
    piece->text = std::string_view(start, length);
    piece->line_end = false;
    pos_ += length;
    return true;
  }
  // Passes over the buffered pieces that do not begin with one of leads
  // and returns their bytes as the file holds them (CR LF not joined),
  // valid until the next call; Next then gives the piece that stopped
  // the pass, or whatever follows when the buffer ran short. The
  // pieces passed over are exactly those that Next would have given.
  std::string_view SkipPieces(const PieceLeads& leads) {
    return SkipPieces(leads, [](std::string_view) { return true; });
  }
  // The same, passing over too the pieces with a lead byte for which
  // stops(bytes from the piece's start to the buffer's end, at least a
  // piece's worth unless the file ends sooner) is false.
  template <class Stops>
  std::string_view SkipPieces(const PieceLeads& leads, const Stops& stops) {
    // A piece is cut as Next cuts it only with its whole window here.
    const std::size_t stop =
        at_end_ ? end_ : (end_ > max_piece_ ? end_ - max_piece_ : 0);
    if (pos_ >= stop) return {};
    std::size_t to = pos_;
    for (;;) {
      to = SkipToLeadPiece(buffer_.data(), to, stop, end_, max_piece_, leads);
      if (to >= stop || stops(std::string_view(buffer_.data() + to, end_ - to)))
        break;
      to = PieceEnd(buffer_.data(), to, end_, max_piece_);
    }
    const std::string_view skipped(buffer_.data() + pos_, to - pos_);
    pos_ = to;
    return skipped;
  }
  // The same, the text alone.
  bool Next(std::string_view* text) {
    TextPiece piece;
    if (!Next(&piece)) return false;
    *text = piece.text;
    return true;
  }
  void Close();

  bool is_open() const { return file_ != nullptr; }
  bool failed() const { return failed_; }  // a read error ended the file
  // File offset of the next piece.
  std::uint64_t position() const { return base_ + pos_; }
  std::uint64_t size() const { return size_; }  // when opened; 0 if unknown
  // How far the file has been read into the buffer (its offset).
  std::uint64_t bytes_read() const { return bytes_read_; }
  // Counts the refills of the buffer: a caller may report progress when
  // it changes.
  std::uint64_t refills() const { return refills_; }

 private:
  void Refill();
  // The first LF of [p, p + n), or nullptr; p + n lies in buffer_.
  char* FindLineFeed(char* p, std::size_t n) {
#if defined(__SSE2__)
    // Most lines are short: 16 bytes at a time beats a call of memchr.
    const __m128i nl = _mm_set1_epi8('\n');
    char* const limit = buffer_.data() + buffer_.size();
    std::size_t i = 0;
    for (; i < n && p + i + 16 <= limit; i += 16) {
      const int m = _mm_movemask_epi8(_mm_cmpeq_epi8(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), nl));
      if (m != 0) {
        const std::size_t at = i + static_cast<std::size_t>(
                                       __builtin_ctz(static_cast<unsigned>(m)));
        return at < n ? p + at : nullptr;
      }
    }
    if (i >= n) return nullptr;
    return static_cast<char*>(std::memchr(p + i, '\n', n - i));
#else
    return static_cast<char*>(std::memchr(p, '\n', n));
#endif
  }
  bool TextGoesOn(std::uint64_t offset);

  std::size_t max_piece_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;     // next piece's first byte in buffer_
  std::size_t end_ = 0;     // end of the bytes read into buffer_
  std::uint64_t base_ = 0;  // file offset of buffer_[0]
  bool at_end_ = true;      // nothing more will come from the file
  bool failed_ = false;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t size_ = 0;
  // File offset up to which the text is known to go on: a byte other
  // than 0x1A stands just before it.
  std::uint64_t text_known_ = 0;
  std::uint64_t refills_ = 0;
};

enum class WriteMode { kCreate, kAppend };
// Whether the last part of a path may be a symbolic link.
enum class LinkRule { kFollow, kRefuse };

class DosTextWriter {
 public:
  DosTextWriter() = default;
  ~DosTextWriter();  // closes; call Close to learn of errors
  DosTextWriter(const DosTextWriter&) = delete;
  DosTextWriter& operator=(const DosTextWriter&) = delete;

  // Empties or creates the file, or appends to it (creating it if it
  // does not exist). False when it cannot be opened.
  bool Open(std::string_view path, WriteMode mode,
            LinkRule links = LinkRule::kFollow);
  // Writes text with every "\n" as CR LF; false once any write failed.
  bool Write(std::string_view text) {
    // Inline for the common case, a piece that fits the buffer with its
    // line end (if any) last.
    const std::size_t n = text.size();
    if (n == 0 || n >= buffer_.size() - used_ || !file_ || failed_ ||
        write_budget_ >= 0)
      return WriteInParts(text);
    const void* nl = std::memchr(text.data(), '\n', n);
    char* const out = buffer_.data() + used_;
    if (!nl) {
      std::memcpy(out, text.data(), n);
      used_ += n;
      return true;
    }
    if (nl != text.data() + n - 1) return WriteInParts(text);
    std::memcpy(out, text.data(), n - 1);
    out[n - 1] = '\r';
    out[n] = '\n';
    used_ += n + 1;
    return true;
  }
  // Writes bytes as a DOS text holds them: CR LF stays as it is, a lone
  // LF becomes CR LF (the bytes that writing their pieces would give).
  bool WriteRaw(std::string_view bytes);
  // Writes text and a CR LF.
  bool WriteLine(std::string_view text);
  // Flushes and closes; false when a write or the close failed.
  bool Close();

  bool is_open() const { return file_ != nullptr; }
  bool failed() const { return failed_; }

  // Test seam: every writer fails once this many more bytes have been
  // written by all writers together; a negative value switches it off.
  static void FailAfterBytesForTest(std::int64_t bytes);
  // Test seam: with a budget set, the writer that spends it writes the
  // bytes that fit, hands them to the file and calls this instead of
  // failing (a test kills its child process there, mid-write).
  static void AtBudgetSpentForTest(void (*action)()) {
    budget_action_ = action;
  }

 private:
  bool WriteInParts(std::string_view text);
  bool Put(const char* bytes, std::size_t n);
  void Flush();

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;

  // Bytes all writers may still write before the test seam fails them.
  static inline std::int64_t write_budget_ = -1;
  static inline void (*budget_action_)() = nullptr;
};

}  // namespace zv
