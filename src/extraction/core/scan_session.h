// What the three scanners share: the opening of the capture log, the
// index and the accumulation file for one entry, the conventions of the
// capture log, and the closing that turns failures into result codes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "extraction/core/index_file.h"
#include "extraction/core/scan_journal.h"
#include "extraction/core/scanners.h"
#include "foundation/core/ascii.h"
#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"

namespace zv {

struct ScanKind {
  std::string_view header_prefix;  // "---<<Mail", ...
  std::string_view index_name;     // in the work directory
  int field_count;  // of the entry line; keyword, template and store mode
                    // are its last three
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
// Both prompts begin with a lead byte no number line or ASCII text has:
// the others are told at once.
bool StartsWithPrompt(std::string_view line);
inline bool IsPromptLine(std::string_view line) {
  if (line.empty()) return false;
  const auto lead = static_cast<unsigned char>(line[0]);
  return (lead == 0x83 || lead == 0x94) && StartsWithPrompt(line);
}

// The number token of the message stored last ("#0" before the first),
// its digits found once: every "#" piece of a log is held against it.
class LastNumber {
 public:
  LastNumber() { Set("#0"); }
  LastNumber(const LastNumber&) = delete;  // digits_ views its own token_
  LastNumber& operator=(const LastNumber&) = delete;
  void Set(std::string_view token) {
    token_.assign(token);
    has_digits_ = NumberDigits(token_, &digits_);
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

// The first bytes of the pieces that may end a stored message: "#" of
// a number line, and the lead bytes of the two prompts.
inline constexpr PieceLeads kBoundaryLeads{
    {'#', static_cast<unsigned char>(sjis::kPromptCommand[0]),
     static_cast<unsigned char>(sjis::kPromptNumberOrCommand[0])}};

class ScanSession {
 public:
  // Opens the files of the scan; kScanDone when the scan may begin,
  // otherwise the result code to return (every file it opened closed).
  int Open(const ScanSetup& setup, const ScanKind& kind,
           std::string_view capture_log, std::string_view entry_line,
           ScanReport* report);
  // Closes both files: kScanDone, or kScanLogError when the capture log
  // could not be read to its end, kScanWriteError when the accumulation
  // file could not be written; on failure the accumulation file is cut
  // back to its length before the scan. The scan's journal (made before
  // the accumulation file is opened) is removed once the file is closed
  // whole or cut back; a file that could not be cut back keeps it.
  int Finish();

  bool Next(std::string_view* piece) {
    if (!log_.Next(piece)) return false;
    if (log_.refills() != reported_refills_) Report();
    return true;
  }
  // Passes over the pieces that change nothing while no message is
  // being stored or read up to its third line: all but those that
  // begin with "#".
  void SkipToNumberLine() { log_.SkipPieces(kNumberLeads); }
  // Writes the pieces of the message being stored up to the next one
  // that may end it (a "#" piece or a prompt), which Next gives. A
  // prompt's first bytes read the same in the file as in its piece.
  void WriteToMessageEnd() {
    const std::string_view bytes =
        log_.SkipPieces(kBoundaryLeads, [](std::string_view rest) {
          return rest[0] == '#' || IsPromptLine(rest);
        });
    if (log_.HasLoneLineFeed(bytes))
      out_.WriteRaw(bytes);
    else
      out_.WriteBytes(bytes);
  }
  bool Contains(std::string_view line) const {
    return line.find(keyword_) != std::string_view::npos;
  }
  // The duplicate test, against the content before the scan.
  bool AlreadyStored(std::string_view number_line) {
    if (!check_index_ || !tokens_->Matches(number_line)) return false;
    ++report_->skipped;
    return true;
  }
  // Writes the header line and counts one stored message. A file whose
  // text ends inside a line (edited by hand, written by another program)
  // first gets its line end, so the header starts a line of its own.
  void BeginMessage() {
    if (ends_inside_line_) {
      out_.Write("\n");
      ends_inside_line_ = false;
    }
    out_.Write(header_);
    ++report_->stored;
  }
  // Writes a piece of the log (its only line end, if any, is its last
  // byte).
  void Write(std::string_view piece) {
    out_.WritePiece(piece);
    if (piece[0] == '#' && setup_->index_cache) NoteIndexLine(piece);
  }

 private:
  void Report();
  bool CutBack();
  // Notes the file a failing step could not use; returns result.
  int Failed(int result, const std::string& path, int error);
  bool BuildIndex(const std::string& index_path);
  // Keeps the index line of a "#" piece written, for the run's cache.
  void NoteIndexLine(std::string_view piece);

  const ScanSetup* setup_ = nullptr;
  ScanReport own_report_;
  ScanReport* report_ = &own_report_;
  DosTextReader log_{kTextPieceLength};
  DosTextWriter out_;  // buffers whole blocks: one write call per 64 KiB
  ScanJournal journal_;
  std::string accumulation_path_;
  std::string log_path_;
  std::uint64_t start_length_ = 0;  // of the accumulation file
  IndexTokens own_tokens_;
  const IndexTokens* tokens_ = &own_tokens_;  // the content before the scan
  std::string written_index_;      // index lines of the "#" pieces written
  bool ends_inside_line_ = false;  // its text lacks the final line end
  bool check_index_ = false;
  std::string header_;
  std::string keyword_;
  std::uint64_t reported_refills_ = 0;
};

}  // namespace zv
