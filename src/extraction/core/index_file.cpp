#include "extraction/core/index_file.h"

#include "extraction/core/piece_reader.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

bool IsIndexStop(char c) { return c == '\n' || c == ' ' || c == '/'; }

// An index line: the piece's text up to its first line end, blank or "/".
std::string_view IndexLineText(std::string_view piece) {
  std::size_t n = 0;
  while (n < piece.size() && !IsIndexStop(piece[n])) ++n;
  return piece.substr(0, n);
}

}  // namespace

void IndexTokens::AddIndexLine(std::string_view token_text) {
  // The index reader takes the line "token_text\n" in pieces of 31
  // bytes; token_text holds no stops, so each piece's token is its bytes
  // without the line end, and a piece of the line end alone has none.
  for (std::size_t at = 0; at < token_text.size(); at += kIndexPieceLength) {
    const std::string_view token = token_text.substr(at, kIndexPieceLength);
    if (tokens_.find(token) != tokens_.end()) continue;
    const std::string& kept = storage_.emplace_back(token);
    tokens_.insert(kept);
    lengths_ |= std::uint64_t{1} << token.size();
  }
}

bool IndexTokens::Matches(std::string_view number_line) const {
  for (std::size_t n = 1; n <= kIndexPieceLength && n <= number_line.size();
       ++n) {
    if ((lengths_ >> n & 1) == 0) continue;
    if (tokens_.find(number_line.substr(0, n)) != tokens_.end()) return true;
  }
  return false;
}

void IndexTokens::clear() {
  tokens_.clear();
  storage_.clear();
  lengths_ = 0;
}

std::string_view IndexPieceToken(std::string_view piece) {
  std::size_t begin = 0;
  while (begin < piece.size() && IsIndexStop(piece[begin])) ++begin;
  std::size_t end = begin;
  while (end < piece.size() && !IsIndexStop(piece[end])) ++end;
  return piece.substr(begin, end - begin);
}

std::string_view NumberToken(std::string_view piece) {
  const std::size_t end = piece.find_first_of(" /");
  return end == std::string_view::npos ? piece : piece.substr(0, end);
}

bool BuildIndexFile(std::string_view accumulation_path,
                    std::string_view index_path, IndexTokens* tokens) {
  if (tokens) tokens->clear();
  PieceReader accumulation(kTextPieceLength);
  const bool has_content =
      PathFits(accumulation_path) && accumulation.Open(accumulation_path);
  DosTextWriter index;
  const bool index_open =
      PathFits(index_path) && index.Open(index_path, WriteMode::kCreate);
  // No accumulation file yet: nothing is stored, whatever the index.
  if (!has_content) return true;
  if (!index_open) return false;
  std::string_view piece;
  while (accumulation.Next(&piece)) {
    if (piece[0] != '#') continue;
    const std::string_view text = IndexLineText(piece);
    index.WriteLine(text);
    if (tokens) tokens->AddIndexLine(text);
  }
  const bool read_whole = !accumulation.failed();
  return index.Close() && read_whole;
}

bool IsAlreadyStored(std::string_view number_line,
                     std::string_view index_path) {
  PieceReader index(kIndexPieceLength);
  if (!PathFits(index_path) || !index.Open(index_path)) return false;
  std::string_view piece;
  while (index.Next(&piece)) {
    const std::string_view token = IndexPieceToken(piece);
    if (!token.empty() && number_line.substr(0, token.size()) == token)
      return true;
  }
  return false;
}

}  // namespace zv
