#include "extraction/core/index_file.h"

#include <algorithm>
#include <bit>

#include "foundation/core/file_system.h"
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
    tokens_.push_back(
        {bytes_.size(), static_cast<std::uint32_t>(token.size())});
    bytes_ += token;
    lengths_ |= std::uint64_t{1} << token.size();
    sorted_ = false;
  }
}

void IndexTokens::Sort() const {
  auto less = [this](const Token& a, const Token& b) {
    return View(a) < View(b);
  };
  auto same = [this](const Token& a, const Token& b) {
    return View(a) == View(b);
  };
  std::sort(tokens_.begin(), tokens_.end(), less);
  tokens_.erase(std::unique(tokens_.begin(), tokens_.end(), same),
                tokens_.end());
  sorted_ = true;
}

bool IndexTokens::Matches(std::string_view number_line) const {
  if (!sorted_) Sort();
  for (std::uint64_t lengths = lengths_; lengths != 0; lengths &= lengths - 1) {
    const auto n = static_cast<std::size_t>(std::countr_zero(lengths));
    if (n > number_line.size()) break;
    const std::string_view prefix = number_line.substr(0, n);
    const auto it = std::lower_bound(
        tokens_.begin(), tokens_.end(), prefix,
        [this](const Token& t, std::string_view p) { return View(t) < p; });
    if (it != tokens_.end() && View(*it) == prefix) return true;
  }
  return false;
}

std::size_t IndexTokens::size() const {
  if (!sorted_) Sort();
  return tokens_.size();
}

void IndexTokens::clear() {
  bytes_.clear();
  tokens_.clear();
  sorted_ = true;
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
  DosTextReader accumulation(kTextPieceLength);
  const bool has_content =
      PathFits(accumulation_path) && accumulation.Open(accumulation_path);
  // One that is there but cannot be read still holds its messages:
  // taking it as empty would store every one of them again.
  if (!has_content && PathFits(accumulation_path) &&
      FileExistenceCode(accumulation_path) != kFileNotFound)
    return false;
  DosTextWriter index;
  const bool index_open =
      PathFits(index_path) &&
      index.Open(index_path, WriteMode::kCreate, LinkRule::kRefuse);
  // No accumulation file yet: nothing is stored, whatever the index.
  if (!has_content) return true;
  if (!index_open) return false;
  std::string_view piece;
  while (accumulation.Next(&piece)) {
    if (piece[0] != '#') continue;
    const std::string_view text = IndexLineText(piece);
    index.Write(text);
    index.Write("\n");
    if (tokens) tokens->AddIndexLine(text);
  }
  const bool read_whole = !accumulation.failed();
  return index.Close() && read_whole;
}

bool IsAlreadyStored(std::string_view number_line,
                     std::string_view index_path) {
  DosTextReader index(kIndexPieceLength);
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
