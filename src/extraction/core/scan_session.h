// What the three scanners share: the opening of the index and the
// accumulation file for one entry, its reader of the capture log (which
// the pass of all entries over the log reads once, SharedText), the
// conventions of the capture log, and the closing that turns failures
// into result codes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "extraction/core/scan_journal.h"
#include "extraction/core/scanners.h"
#include "foundation/core/ascii.h"
#include "foundation/core/dos_text.h"
#include "foundation/core/shared_text.h"
#include "resources/core/sjis_texts.h"
#include "store/core/index_file.h"

namespace zv {

struct ScanKind {
  std::string_view header_prefix;  // "---<<Mail", ...
  std::string_view index_name;     // in the work directory
  int field_count;  // of the entry line; keyword, template and store mode
                    // are its last three
  KeyRule rule;     // what makes two of its messages the same
};

// The number of a number line or token: the ASCII digits directly
// after its "#", leading zeros dropped ("#007 x" gives "7", "#0" gives
// ""). False when no digit follows the "#".
inline bool NumberDigits(std::string_view text, std::string_view* digits) {
  if (text.size() < 2 || text[0] != '#' || !IsDigit(text[1])) return false;
  std::size_t end = 1;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: a byte b is a digit when b ^ 0x30 is at
    // most 9; the lowest byte found otherwise ends the run (a carry
    // comes only out of such a byte, into the bytes after it).
    while (end + 8 <= text.size()) {
      std::uint64_t v = 0;
      std::memcpy(&v, text.data() + end, 8);
      const std::uint64_t t = v ^ 0x3030303030303030u;
      const std::uint64_t other =
          ((t + 0x7676767676767676u) | t) & 0x8080808080808080u;
      if (other != 0) {
        end += static_cast<std::size_t>(__builtin_ctzll(other)) / 8;
        break;
      }
      end += 8;
    }
  }
  while (end < text.size() && IsDigit(text[end])) ++end;
  std::size_t begin = 1;
  while (begin < end && text[begin] == '0') ++begin;
  *digits = text.substr(begin, end - begin);
  return true;
}

// True when line is greater than last, the number token stored last.
// When both have digits after their "#", by value: any length, leading
// zeros ignored, so #10 follows #9 and #1000 follows #123. Otherwise by
// bytes over the length n of last: the first differing byte of the
// first n is the greater one (unsigned), and a line that ends within
// those n bytes is the smaller.
inline bool IsGreaterNumber(std::string_view line, std::string_view last) {
  std::string_view a;
  std::string_view b;
  if (NumberDigits(line, &a) && NumberDigits(last, &b))
    return a.size() != b.size() ? a.size() > b.size() : a > b;
  const std::size_t n = line.size() < last.size() ? line.size() : last.size();
  return n > 0 && std::memcmp(line.data(), last.data(), n) > 0;
}

// A prompt of the BBS service: it ends a message and is never stored.
// Both prompts begin with a character no number line or ASCII text has:
// the others, and body lines of other katakana and kanji, are told by
// their first two bytes.
bool StartsWithPrompt(std::string_view line);
inline bool IsPromptLine(std::string_view line) {
  constexpr std::string_view a = sjis::kPromptCommand;
  constexpr std::string_view b = sjis::kPromptNumberOrCommand;
  static_assert(a.size() <= b.size());
  if (line.size() < a.size()) return false;
  return ((line[0] == a[0] && line[1] == a[1]) ||
          (line[0] == b[0] && line[1] == b[1])) &&
         StartsWithPrompt(line);
}

// The shape of a number line: its first word with every run of digits,
// of ASCII letters and of other-than-ASCII bytes taken as one ("#12/30"
// and "#7/9" are both digits, "/", digits), and whether a blank or the
// line end follows it. Messages shown back to back in one display share
// it ("#12/30 95/06/12 ..." and "#13/30 95/06/12 ..."); a number quoted
// in a body mostly has another ("#1234 への返事です" in a mail,
// "#81518" alone on a line), or is smaller than the message's own.
inline std::uint64_t NumberLineShape(std::string_view line) {
  std::uint64_t shape = 0;
  int n = 0;
  auto put = [&](char c) {
    shape |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * n++);
  };
  char run = 0;
  std::size_t i = 1;
  for (; i < line.size() && line[i] != ' ' && line[i] != '\n'; ++i) {
    const char c = line[i];
    const char k = IsDigit(c)                              ? 'D'
                   : IsAsciiLetter(c)                      ? 'A'
                   : static_cast<unsigned char>(c) >= 0x80 ? 'J'
                                                           : c;
    const bool joins = k == run && (k == 'D' || k == 'A' || k == 'J');
    if (!joins && n < 7) put(k);
    run = k;
  }
  put(i < line.size() && line[i] == ' ' ? '_' : '$');
  return shape;
}

// The number token of the message being read ("#0" outside one), its
// digits found once: every "#" piece of a log is held against it.
class LastNumber {
 public:
  LastNumber() { Set("#0"); }
  LastNumber(const LastNumber&) = delete;  // digits_ views its own token_
  LastNumber& operator=(const LastNumber&) = delete;
  void Set(std::string_view token) {
    token_.assign(token);
    has_digits_ = NumberDigits(token_, &digits_);
  }
  void Reset() { Set("#0"); }
  // "#0": the number outside a message.
  static const LastNumber& Zero() {
    static const LastNumber zero;
    return zero;
  }
  // Whether line is a number line greater than the token
  // (IsGreaterNumber).
  bool StartsNumberLine(std::string_view line) const {
    if (line.empty() || line[0] != '#') return false;
    std::string_view a;
    if (has_digits_ && NumberDigits(line, &a))
      return a.size() != digits_.size() ? a.size() > digits_.size()
                                        : a > digits_;
    return IsGreaterNumber(line, token_);
  }

 private:
  std::string token_;
  std::string_view digits_;  // in token_
  bool has_digits_ = false;
};

// Whether a piece starts a message: a number line with a number greater
// than that of the message being read ("#0" outside one, and again
// after each prompt: every display numbers its messages on its own),
// and inside a message of that message's shape (*shape), so that a
// number quoted in a body stays part of it. A piece that starts one
// leaves its own shape in *shape.
inline bool StartsMessage(std::string_view piece, bool in_message,
                          const LastNumber& current, std::uint64_t* shape) {
  if (!current.StartsNumberLine(piece)) return false;
  const std::uint64_t own = NumberLineShape(piece);
  if (in_message && own != *shape) return false;
  *shape = own;  // the shape of the message it starts
  return true;
}

// The first bytes of the pieces that may end a stored message: "#" of
// a number line, and the lead bytes of the two prompts.
inline constexpr PieceLeads kBoundaryLeads{
    {'#', static_cast<unsigned char>(sjis::kPromptCommand[0]),
     static_cast<unsigned char>(sjis::kPromptNumberOrCommand[0])}};

// A piece kept while the pieces after it are read: its text without
// the line end (in the reader's buffer, or a copy), and whether it ended
// its line.
struct HeldPiece {
  std::string_view content;
  bool line_end = false;
  std::uint64_t offset = 0;  // in the log
};

class ScanSession {
 public:
  // Opens the files of the scan, its reader of the log (log_path,
  // opened or not, as `log`), and adds its accumulation file to the
  // pass's journal; kScanDone when the scan may begin, otherwise the
  // result code to return (every file it opened closed). A "NEW" file
  // is emptied only by Empty.
  int Open(const ScanSetup& setup, const ScanKind& kind, SharedText* log,
           std::string_view log_path, std::string_view entry_line,
           ScanReport* report, PassJournal* journal);
  bool fresh() const { return fresh_; }
  // Empties a "NEW" file, after the journal is on the disk: kScanDone,
  // or the result code to return.
  int Empty();
  // Closes both files: kScanDone, or kScanLogError when the capture log
  // could not be read to its end, kScanWriteError when the accumulation
  // file could not be written, kScanIndexError when the journal of its
  // first message could not be (nothing was written then). The file is
  // not cut back here: the pass decides (CutBack).
  int Close();
  // Cuts the accumulation file back to its length before the scan, one
  // the scan made removed when `made_too`; the run's cache forgets it.
  // False when it could not be cut back (the journal must stay).
  bool CutBack(bool made_too);

  // Whether Next would wait for the pass to read the next block.
  bool Waits() const { return log_.NeedsRefill(); }
  bool Next(std::string_view* piece) { return log_.Next(piece); }
  bool Next(TextPiece* piece) { return log_.Next(piece); }
  // The piece Next gave last, kept in the block read: valid while the
  // scan does not wait (Waits) for the next block.
  HeldPiece Hold(const TextPiece& piece) const {
    return {log_.Content(piece), piece.line_end, piece.offset};
  }
  // Looking ahead for the duplicate test, with no search of its own:
  // where the pass over the pieces found the next keyword (0: none
  // known), and the whole lines up to it (DosTextReader::LinesToNeedle);
  // the fetch of a key's place in the held keys started, for a test
  // that comes a little later. Each test is a cache miss, which the
  // fetch lets overlap with the work on the pieces before it.
  using LineAhead = DosTextReader::LineAhead;
  std::uint64_t KeywordFound() const { return log_.NeedleFound(); }
  bool LinesToKeyword(LineAhead* lines, std::size_t count) const {
    return log_.LinesToNeedle(keyword_.size(), lines, count);
  }
  void PrefetchHeld(const MessageKey& key) const { held_->Prefetch(key); }
  // Passes over the pieces that change nothing outside a message: all
  // but those that begin with "#".
  void SkipToNumberLine() { log_.SkipPieces(kNumberLeads); }
  // Passes over the pieces of a message not stored up to the next number
  // line, which Next gives, and tells what is known of them: a prompt
  // stood among them (the message and its display ended there), or the
  // number line starts a message (*shape is then its shape) whether or
  // not one did. The prompts are looked for only where that line would
  // not start a message anyway.
  enum class Passed { kNothing, kPrompt, kStart };
  Passed SkipInMessage(const LastNumber& current, std::uint64_t* shape) {
    const std::string_view passed = log_.SkipPieces(kNumberLeads);
    std::uint64_t next_shape = *shape;
    if (log_.PeekPiece(&ahead_) &&
        StartsMessage(ahead_, true, current, &next_shape) &&
        LastNumber::Zero().StartsNumberLine(ahead_)) {
      *shape = next_shape;
      return Passed::kStart;
    }
    return HoldsPrompt(passed) ? Passed::kPrompt : Passed::kNothing;
  }
  // Key first, outside a message being stored: passes over the pieces
  // before the next that may hold the keyword up to the last prompt
  // among them, which Next gives. Nothing is stored from those pieces,
  // and a prompt starts the scan's state again: what stood before it
  // changes nothing after it.
  void SkipToKeyword() { log_.SkipToLastMarkBefore(keyword_, IsPromptLine); }
  // Writes the pieces of the message being stored up to the next one
  // that may end it (a "#" piece or a prompt), which Next gives. A
  // prompt's first bytes read the same in the file as in its piece.
  void WriteToMessageEnd() {
    const std::string_view bytes = log_.SkipPieces(kBoundaryLeads, EndsMessage);
    if (!writable_) return;
    if (log_.HasLoneLineFeed(bytes))
      out_.WriteRaw(bytes);
    else
      out_.WriteBytes(bytes);
  }
  bool Contains(std::string_view line) const {
    return line.find(keyword_) != std::string_view::npos;
  }
  // The duplicate test: against the file's content before the scan and
  // the messages the scan stored.
  bool Holds(const MessageKey& key) {
    if (!held_->Holds(key)) return false;
    ++report_->skipped;
    return true;
  }
  // Writes the header line, counts one stored message and holds its
  // key. A file whose text ends inside a line (edited by hand, written
  // by another program) first gets its line end, so the header starts a
  // line of its own.
  void BeginMessage(const MessageKey& key) {
    if (journal_pending_) JournalFirstMessage();
    if (!writable_) return;
    if (ends_inside_line_) {
      out_.Write("\n");
      ends_inside_line_ = false;
    }
    out_.Write(header_);
    ++report_->stored;
    held_->Add(key);
  }
  // Writes the number line of the message begun.
  void WriteNumberLine(std::string_view piece) {
    if (writable_) out_.WritePiece(piece);
  }
  void WriteNumberLine(const HeldPiece& piece) {
    if (writable_) WriteHeld(piece);
  }
  // Writes a later piece of the log (its only line end, if any, is its
  // last byte).
  void Write(std::string_view piece) {
    if (!writable_) return;
    if (piece[0] == '#' && reads_back_held_ && setup_->index_cache)
      NoteHashPiece();
    out_.WritePiece(piece);
  }
  void Write(const HeldPiece& piece) {
    if (!writable_) return;
    if (!piece.content.empty() && piece.content[0] == '#' && reads_back_held_ &&
        setup_->index_cache)
      NoteHashPiece();
    WriteHeld(piece);
  }

 private:
  // Notes the file a failing step could not use; returns result.
  int Failed(int result, const std::string& path, int error);
  bool BuildIndex(const std::string& index_path, KeyRule rule);
  // The pass's journal on the disk (journal_error_ says why it could
  // not be); one that cannot be written ends the scan's writes.
  bool JournalWritten();
  // Before the first message of a file appended to.
  bool JournalFirstMessage() { return JournalWritten(); }
  // A "#" piece goes into a stored message: after a piece that holds
  // the header mark, the file read again holds one more message than
  // the scan stored (its text split there), which the run's cache
  // would not know of.
  void NoteHashPiece();
  void WriteHeld(const HeldPiece& piece) {
    if (piece.line_end)
      out_.WriteLineOf(piece.content);
    else
      out_.WritePiece(piece.content);
  }
  static bool EndsMessage(std::string_view rest) {
    return rest[0] == '#' || IsPromptLine(rest);
  }
  // Whether a piece of bytes passed over (as the file holds them, from
  // a piece's start) begins with a prompt.
  static bool HoldsPrompt(std::string_view bytes);
  std::string ahead_;  // the piece after those passed over

  const ScanSetup* setup_ = nullptr;
  ScanReport own_report_;
  ScanReport* report_ = &own_report_;
  DosTextReader log_{kTextPieceLength};
  DosTextWriter out_;  // buffers whole blocks: one write call per 64 KiB
  PassJournal* journal_ = nullptr;
  std::string accumulation_path_;
  std::string log_path_;
  std::uint64_t start_length_ = 0;  // of the accumulation file
  HeldMessages own_held_;
  HeldMessages* held_ = &own_held_;  // the run's cache's, where it has one
  // Whether the file read again gives held_ (not so after NoteHashPiece
  // found a split; without a cache it is never read again).
  bool reads_back_held_ = true;
  bool ends_inside_line_ = false;  // its text lacks the final line end
  bool fresh_ = false;             // store mode "NEW"
  bool existed_ = false;           // the file was there before the scan
  bool journal_pending_ = true;    // appended to, no message yet
  bool writable_ = true;           // false once its journal failed
  int journal_error_ = 0;
  std::string header_;
  std::string keyword_;
};

// The loop of one scan, run in steps: Run goes on from where it stopped
// until the log's end (true) or until the next piece lies beyond the
// block read (false: the pass reads the next block and runs it again).
class ScanLoop {
 public:
  virtual ~ScanLoop() = default;
  virtual bool Run(ScanSession& scan) = 0;
};

// Where a scan loop stands in the display it reads, the same for every
// kind of scan: a prompt starts it again.
struct DisplayReading {
  LastNumber current;  // of the message being read
  std::uint64_t shape = 0;
  bool in_message = false;
  bool storing = false;
  // The passes over pieces are made; Next comes (once the block is in).
  bool at_next = false;
  ScanSession::Passed passed = ScanSession::Passed::kNothing;

  // A prompt ends the message and its display.
  void EndDisplay() {
    in_message = storing = false;
    current.Reset();
  }
  // Passes over the pieces that cannot change what is stored, once
  // before each piece Next gives (not again when the loop comes back
  // after a wait): up to the keyword outside a stored message; the
  // stored message's bytes written up to its next boundary; outside a
  // message up to a number line; inside one not stored, when
  // past_its_key (the lines its rule reads are behind), up to its next
  // number line.
  void PassOver(ScanSession& scan, bool past_its_key) {
    if (at_next) return;
    passed = ScanSession::Passed::kNothing;
    if (!storing) scan.SkipToKeyword();
    if (storing)
      scan.WriteToMessageEnd();
    else if (!in_message)
      scan.SkipToNumberLine();
    else if (past_its_key)
      passed = scan.SkipInMessage(current, &shape);
    if (passed == ScanSession::Passed::kPrompt) EndDisplay();
    at_next = true;
  }
  // Whether the piece Next gave (not a prompt) starts a message; if so,
  // the message is the one being read, not stored yet.
  bool Starts(std::string_view piece) {
    if (passed != ScanSession::Passed::kStart &&
        !StartsMessage(piece, in_message, current, &shape))
      return false;
    storing = false;
    in_message = true;
    current.Set(NumberToken(piece));
    return true;
  }
};

// What makes the scan of an entry of one set.
struct ScanType {
  const ScanKind* kind;
  std::unique_ptr<ScanLoop> (*make_loop)();
};
ScanType MailScanType();
ScanType BoardScanType();
ScanType OtherScanType();

}  // namespace zv
