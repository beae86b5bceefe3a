// The index file of a scan: one line per line piece of the accumulation
// file that begins with "#", holding that piece's text up to its first
// line end, blank or "/" (the message's number token).
//
// The duplicate test takes whole tokens: a number line counts as already
// stored when its number token (up to its first line end, blank or "/")
// equals the token of an index line. The index reader keeps at most 30
// bytes of a token; a token that fills them may have been longer, so it
// matches every number token that begins with it. #1 in the index thus
// never holds back #12 or #123.
//
// The scans keep those tokens in memory (IndexTokens), so the duplicate
// test costs the same for every message however long the file grows; it
// gives exactly the answers of reading the index file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/dos_text.h"

namespace zv {

// The first byte of a number line, for the fast pass over the pieces.
inline constexpr PieceLeads kNumberLeads{{'#', '#', '#'}};

// Bytes of an index token the reader keeps.
inline constexpr std::size_t kIndexTokenLength = 30;

class IndexTokens {
 public:
  // Adds the token of one index line (its text without the line end).
  void AddIndexLine(std::string_view token_text);
  // True when the number token of number_line is one of the tokens.
  bool Matches(std::string_view number_line) const;
  std::size_t size() const;  // distinct tokens
  void clear();

 private:
  struct Token {
    std::uint64_t offset;  // in bytes_
    std::uint32_t length;
  };
  std::string_view View(const Token& t) const {
    return std::string_view(bytes_).substr(t.offset, t.length);
  }
  // The slot of token text in slots_: where it is, or the empty one
  // where it would go.
  std::size_t Find(std::string_view text, std::uint32_t hash) const;
  void Grow();

  void SortNumbers() const;

  // Tokens that are "#" and a number as the service writes it (digits,
  // no leading zero, at most 18) are kept as their values: 8 bytes each,
  // in file order, which is nearly always ascending; tested by a search
  // that goes on from the previous one, as a log's numbers climb too.
  mutable std::vector<std::uint64_t> numbers_;
  mutable bool numbers_sorted_ = true;
  mutable std::size_t finger_ = 0;
  // Every other token in an open-addressed table, built as they are
  // added: each test is one probe or two.
  std::string bytes_;
  std::vector<Token> tokens_;
  // Low half: 1 + index in tokens_, 0 when empty; high half: the
  // token's hash, so that a probe touches the token only on a match.
  std::vector<std::uint64_t> slots_;
};

// The first token of an index piece: line ends, blanks and "/" at its
// start skipped, then the bytes up to the next of them. Empty if none.
std::string_view IndexPieceToken(std::string_view piece);

// The number token of a line: its text up to the first blank or "/", or
// the whole piece (line end included) when it holds neither.
std::string_view NumberToken(std::string_view piece);

// The number token without its line end: the text up to the first line
// end, blank or "/". The duplicate test and the message display compare
// these whole.
std::string_view NumberTokenText(std::string_view piece);

// Writes the index file for the accumulation file's present content and,
// when tokens is given, fills it with the same tokens. An accumulation
// file that is not there (none yet) holds nothing: no message counts as
// stored, the index file is emptied where it can be (never a stale one
// left), and the step succeeds.
// False when the index file cannot be written, or the accumulation file
// is there but cannot be opened for reading (no permission, a directory,
// a loop of links, a file that is not a regular one) or read to its end.
bool BuildIndexFile(std::string_view accumulation_path,
                    std::string_view index_path, IndexTokens* tokens = nullptr,
                    WriteFaults* faults = nullptr);

// Reads the index file: true when the number token of number_line is
// one of its tokens (the first of each line); false when it holds none
// or cannot be opened.
bool IsAlreadyStored(std::string_view number_line, std::string_view index_path);

}  // namespace zv
