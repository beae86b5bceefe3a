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
// in the next piece. Pieces are views into the reader's buffer (or a
// copy of one), valid until the next call. Each piece carries the byte
// offset in the file where it starts, so a viewer can seek back to it.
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

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/file_system.h"
#include "foundation/core/piece_scan.h"
#include "foundation/core/write_faults.h"

namespace zv {

// Pieces of capture logs, accumulation files and list lines; index files.
inline constexpr std::size_t kTextPieceLength = 127;
inline constexpr std::size_t kIndexPieceLength = 31;

struct TextPiece {
  std::string_view text;     // ends with "\n" when line_end; valid until Next
  bool line_end = false;     // the piece ends its line
  std::uint64_t offset = 0;  // file offset of the piece's first byte
};

class SharedText;

class DosTextReader {
 public:
  // The lead byte that SkipPieces finds fastest, alone: the "#" of the
  // number lines that every scan of a log or an accumulation file
  // looks for.
  static constexpr char kMarkedLead = '#';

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
    char* const start = data_ + pos_;
    piece->offset = base_ + pos_;
    const std::size_t available = end_ - pos_;
    const std::size_t window =
        available < max_piece_ + 1 ? available : max_piece_ + 1;
    const std::size_t lf = FindLineFeed(pos_, pos_ + window);
    if (lf != pos_ + window) {
      char* content_end = data_ + lf;
      if (content_end > start && content_end[-1] == '\r') --content_end;
      const auto content = static_cast<std::size_t>(content_end - start);
      if (content + 1 <= max_piece_) {
        if (content_end == data_ + lf) {
          piece->text = std::string_view(start, content + 1);
        } else if (!shared_) {
          *content_end = '\n';  // CR LF becomes the one line end
          piece->text = std::string_view(start, content + 1);
        } else {
          // The window is the other readers' too: the piece is a copy.
          std::memcpy(line_.data(), start, content);
          line_[content] = '\n';
          piece->text = std::string_view(line_.data(), content + 1);
        }
        piece->line_end = true;
        pos_ = lf + 1;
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
    // The marked lead alone: its marks tell where it stands.
    const auto lead = static_cast<unsigned char>(kMarkedLead);
    const bool marked = leads.bytes[0] == lead && leads.bytes[1] == lead &&
                        leads.bytes[2] == lead;
    std::size_t to = pos_;
    for (;;) {
      to = marked
               ? SkipToMarkedPiece(data_, Marks(), to, stop, end_, max_piece_)
               : SkipToLeadPieceMarked(data_, lf_, to, stop, end_, max_piece_,
                                       leads);
      if (to >= stop) break;
      if (stops(std::string_view(data_ + to, end_ - to))) break;
      to = MarkedPieceEnd(data_, lf_, to, end_, max_piece_);
    }
    const std::string_view skipped(data_ + pos_, to - pos_);
    pos_ = to;
    return skipped;
  }
  // Key first: passes over the buffered pieces that lie before the line
  // of needle's first occurrence in the raw bytes (or, with none, before
  // the last whole line) up to the last of them for which
  // is_mark(bytes from the piece's start to the buffer's end) is true,
  // which Next then gives. No piece passed over holds needle (a piece
  // turns CR LF into "\n": a needle with a LF is looked for nowhere).
  // With no such piece it stays, and the pieces up to that line are
  // not looked at again. A scan whose state starts again at each mark
  // (a prompt) and that stores only pieces with the needle loses
  // nothing by the jump.
  template <class IsMark>
  void SkipToLastMarkBefore(std::string_view needle, const IsMark& is_mark) {
    if (base_ + pos_ < quiet_until_ || needle.empty() ||
        needle.find('\n') != std::string_view::npos)
      return;
    const std::size_t stop =
        at_end_ ? end_ : (end_ > max_piece_ ? end_ - max_piece_ : 0);
    if (pos_ >= stop) return;
    // The needle's next occurrence is looked for once, not at each call
    // on the way to it, nor again once the position has come to it.
    const std::uint64_t position = base_ + pos_;
    if (position > clear_to_ || (position == clear_to_ && !found_at_clear_)) {
      std::size_t at = pos_ + FindNeedle(data_ + pos_, end_ - pos_,
                                         needle.data(), needle.size());
      found_at_clear_ = at != end_;
      if (at == end_) at -= std::min(end_ - pos_, needle.size() - 1);
      clear_to_ = base_ + at;
    }
    const std::size_t limit =
        std::min(stop, static_cast<std::size_t>(clear_to_ - base_));
    const std::size_t last_lf = FindLastLineFeed(pos_, limit);
    if (last_lf == limit) return;  // the first line may hold it
    const std::size_t line = last_lf + 1;
    quiet_until_ = base_ + line;
    const std::size_t mark = LastPieceBefore(pos_, line, is_mark);
    if (mark != line) pos_ = mark;
  }
  // Looking ahead, with no search of its own: the file offset where
  // SkipToLastMarkBefore found the needle's next occurrence, while the
  // position has not passed it; 0 when it knows of none.
  std::uint64_t NeedleFound() const {
    return found_at_clear_ && base_ + pos_ <= clear_to_ ? clear_to_ : 0;
  }
  // A line ahead of the position that Next gives as one piece: its
  // text without the line end, in the buffer, and its file offset.
  struct LineAhead {
    std::string_view content;
    std::uint64_t offset = 0;
  };
  // Fills lines[0, count) with the whole lines that end with the line
  // of that occurrence of a needle of needle_size bytes, in their order:
  // false unless each lies in the buffer at or after the position, is
  // one piece as Next cuts it, and the last one's text holds the
  // needle. The pieces Next gives need not be these lines: a caller
  // takes a line for a piece only where offset and length are the same
  // (the same bytes of the file).
  bool LinesToNeedle(std::size_t needle_size, LineAhead* lines,
                     std::size_t count) const {
    const std::uint64_t found = NeedleFound();
    if (found == 0 || count == 0) return false;
    const auto at = static_cast<std::size_t>(found - base_);
    std::size_t lf = FindLineFeed(at, end_);
    if (lf == end_) return false;
    // Back to the LF before the first line, which may be the byte just
    // before the position.
    const std::size_t floor = pos_ > 0 ? pos_ - 1 : 0;
    for (std::size_t i = count; i-- > 0;) {
      const std::size_t before = FindLastLineFeed(floor, lf);
      if (before == lf) return false;
      const std::size_t start = before + 1;
      std::size_t content_end = lf;
      if (content_end > start && data_[content_end - 1] == '\r') --content_end;
      if (content_end - start + 1 > max_piece_) return false;
      if (i + 1 == count && at + needle_size > content_end) return false;
      lines[i] = {std::string_view(data_ + start, content_end - start),
                  base_ + start};
      lf = before;
    }
    return true;
  }
  // Whether bytes that SkipPieces returned last hold a LF without a CR
  // before it (one at their start counts): they need a CR added to be
  // written as a DOS text holds them.
  bool HasLoneLineFeed(std::string_view bytes) const {
    if (bytes.empty()) return false;
    if (bytes[0] == '\n') return true;
    // The LFs after the first byte, and the bytes before them.
    const auto from = static_cast<std::size_t>(bytes.data() - data_);
    const std::size_t end = from + bytes.size();
    for (std::size_t lf = FindLineFeed(from + 1, end); lf != end;
         lf = FindLineFeed(lf + 1, end))
      if (data_[lf - 1] != '\r') return true;
    return false;
  }
  // The text of the piece Next would give, copied, without reading
  // further: false when the buffer does not hold its whole window (Next
  // would read on first) or the text is at its end.
  bool PeekPiece(std::string* text) const {
    if (pos_ == end_ || (end_ - pos_ <= max_piece_ && !at_end_)) return false;
    const char* const start = data_ + pos_;
    const std::size_t available = end_ - pos_;
    const std::size_t window =
        available < max_piece_ + 1 ? available : max_piece_ + 1;
    const std::size_t lf = FindLineFeed(pos_, pos_ + window);
    if (lf != pos_ + window) {
      std::size_t content = lf - pos_;
      if (content > 0 && start[content - 1] == '\r') --content;
      if (content + 1 <= max_piece_) {
        text->assign(start, content);
        *text += '\n';
        return true;
      }
    }
    text->assign(start, window < max_piece_ ? window : max_piece_);
    return true;
  }
  // The text of a piece Next gave, its line end left out, where the
  // buffer holds it: valid until the buffer is read on (Refill), while
  // the piece itself may be a copy that the next Next overwrites.
  std::string_view Content(const TextPiece& piece) const {
    return std::string_view(data_ + (piece.offset - base_),
                            piece.text.size() - (piece.line_end ? 1 : 0));
  }
  // The same, the text alone.
  bool Next(std::string_view* text) {
    TextPiece piece;
    if (!Next(&piece)) return false;
    *text = piece.text;
    return true;
  }
  void Close();
  // Whether Next would read on first: the buffer lacks the whole window
  // of the next piece and the file goes on. A reader of a SharedText
  // waits there for the others.
  bool NeedsRefill() const { return end_ - pos_ <= max_piece_ && !at_end_; }

  bool is_open() const { return file_ != nullptr || shared_ != nullptr; }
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
  friend class SharedText;
  void Refill();
  // The first LF of data_[from, limit), or limit; limit <= end_.
  std::size_t FindLineFeed(std::size_t from, std::size_t limit) const {
    return FindMarked(lf_, from, limit);
  }
  // The last LF of data_[from, limit), or limit.
  std::size_t FindLastLineFeed(std::size_t from, std::size_t limit) const {
    return FindLastMarked(lf_, from, limit);
  }
  // The last piece start in [from, line) for which is_mark holds, or
  // line; from is a piece start, line a line start.
  template <class IsMark>
  std::size_t LastPieceBefore(std::size_t from, std::size_t line,
                              const IsMark& is_mark) const {
    std::size_t line_end = line;  // just past the LF of the line looked at
    while (line_end > from) {
      const std::size_t lf = FindLastLineFeed(from, line_end - 1);
      const std::size_t start = lf == line_end - 1 ? from : lf + 1;
      // Its pieces: every max_piece_ bytes of it (from is one of them).
      std::size_t found = line;
      for (std::size_t at = start; at < line_end - 1; at += max_piece_)
        if (is_mark(std::string_view(data_ + at, end_ - at))) found = at;
      if (found != line) return found;
      line_end = start;
    }
    return line;
  }
  LineMarks Marks() { return {lf_, lead_}; }
  // Points data_, lf_ and lead_ at the reader's own buffer and marks.
  void UseOwnBuffer() {
    data_ = buffer_.data();
    lf_ = lf_bits_.data();
    lead_ = lead_bits_.data();
  }
  void FillBuffer();
  bool TextGoesOn(std::uint64_t offset);

  std::size_t max_piece_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  // The LFs of data_[0, end_) and its bytes kMarkedLead, marked at
  // each refill (MarkLines). Next turns a CR before a LF into a LF only
  // before pos_, where no one looks again, and only in its own buffer.
  std::vector<std::uint64_t> lf_bits_;
  std::vector<std::uint64_t> lead_bits_;  // of kMarkedLead
  // The buffer and marks read: the reader's own, or the window of the
  // SharedText it reads from (which sets them at each refill).
  char* data_ = nullptr;
  std::uint64_t* lf_ = nullptr;
  std::uint64_t* lead_ = nullptr;
  SharedText* shared_ = nullptr;
  std::string line_;        // a piece whose CR LF is joined, when shared
  std::size_t pos_ = 0;     // next piece's first byte in buffer_
  std::size_t end_ = 0;     // end of the bytes read into buffer_
  std::uint64_t base_ = 0;  // file offset of data_[0]
  bool at_end_ = true;      // nothing more will come from the file
  bool failed_ = false;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t size_ = 0;
  // File offset up to which the text is known to go on: a byte other
  // than 0x1A stands just before it.
  std::uint64_t text_known_ = 0;
  std::uint64_t refills_ = 0;
  // File offsets for SkipToLastMarkBefore: before the first it found
  // what it could; from the position to the second no needle starts.
  std::uint64_t quiet_until_ = 0;
  std::uint64_t clear_to_ = 0;
  bool found_at_clear_ = false;  // a needle starts at clear_to_
};

enum class WriteMode { kCreate, kAppend };
// How a writer takes the file a path names. kFollow: through symbolic
// links, as it is. kRefuse (the work files): never through a symbolic
// link, and never through a second hard link: a file with more than one
// name is replaced by a fresh one, so that no other file is written.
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
  // Empties the file opened (to append): false, and nothing more is
  // written, when it cannot be.
  bool Empty();
  // Writes text with every "\n" as CR LF; false once any write failed.
  bool Write(std::string_view text) {
    const void* nl =
        text.empty() ? nullptr : std::memchr(text.data(), '\n', text.size());
    if (nl && nl != text.data() + text.size() - 1) return WriteInParts(text);
    return WritePiece(text);
  }
  // Write for a text whose only "\n", if any, is its last byte, as in
  // every piece a DosTextReader gives: no search for the others.
  bool WritePiece(std::string_view text) {
    const std::size_t n = text.size();
    if (n == 0 || n >= limit_ - used_ || !file_ || failed_ || faults_)
      return WriteInParts(text);
    char* const out = buffer_.data() + used_;
    if (text[n - 1] != '\n') {
      std::memcpy(out, text.data(), n);
      used_ += n;
      return true;
    }
    std::memcpy(out, text.data(), n - 1);
    out[n - 1] = '\r';
    out[n] = '\n';
    used_ += n + 1;
    return true;
  }
  // WriteLine for a text without "\n" (a piece's text before its line
  // end): no search for one.
  bool WriteLineOf(std::string_view text) {
    const std::size_t n = text.size();
    if (n + 2 > limit_ - used_ || !file_ || failed_ || faults_)
      return WriteLine(text);
    char* const out = buffer_.data() + used_;
    std::memcpy(out, text.data(), n);
    out[n] = '\r';
    out[n + 1] = '\n';
    used_ += n + 2;
    return true;
  }
  // Writes bytes as a DOS text holds them: CR LF stays as it is, a lone
  // LF becomes CR LF (the bytes that writing their pieces would give).
  bool WriteRaw(std::string_view bytes);
  // Writes bytes exactly as they are: bytes with no lone LF (WriteRaw
  // would write them unchanged), found so by their reader.
  bool WriteBytes(std::string_view bytes) {
    if (!file_ || failed_) return false;
    return Put(bytes.data(), bytes.size());
  }
  // Writes text and a CR LF.
  bool WriteLine(std::string_view text);
  // Flushes and closes; false when a write or the close failed.
  bool Close();

  bool is_open() const { return file_ != nullptr; }
  bool failed() const { return failed_; }
  // The bytes written since the buffer was last handed to the file, as
  // they will stand there.
  std::string_view buffered() const {
    return std::string_view(buffer_.data(), used_);
  }
  // Why the open or the last write failed: an errno value, or
  // kNotRegularFile; 0 when nothing failed or the reason is unknown.
  int error() const { return error_; }

  // The faults of the disk the writes meet from now on; none (nullptr)
  // is the file system alone.
  void set_faults(WriteFaults* faults) { faults_ = faults; }

 private:
  bool WriteInParts(std::string_view text);
  bool Put(const char* bytes, std::size_t n);
  void Flush();
  void Fail() {
    if (!failed_) error_ = errno;
    failed_ = true;
  }

  // The buffer is handed to the file only full, at a file offset that
  // is a multiple of its size: every write then fills whole pages of the
  // file, which costs the system a good deal less than writes that start
  // and end inside pages (a short first one brings an appended file
  // there). `length`: the file's length when the buffer is empty.
  void AlignTo(std::uint64_t length) {
    limit_ = buffer_.size() - static_cast<std::size_t>(length % buffer_.size());
  }

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::size_t limit_ = 0;  // the bytes the buffer takes before it is written
  bool failed_ = false;
  int error_ = 0;
  WriteFaults* faults_ = nullptr;
};

}  // namespace zv
