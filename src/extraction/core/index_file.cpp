#include "extraction/core/index_file.h"

#include <algorithm>

#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

bool IsIndexStop(char c) { return c == '\n' || c == ' ' || c == '/'; }

// What the duplicate test looks up for a number line: its number token,
// cut to the bytes an index token holds.
std::string_view LookupKey(std::string_view number_line) {
  return NumberTokenText(number_line).substr(0, kIndexTokenLength);
}

}  // namespace

void IndexTokens::AddIndexLine(std::string_view token_text) {
  const std::string_view token = token_text.substr(0, kIndexTokenLength);
  if (token.empty()) return;
  tokens_.push_back({bytes_.size(), static_cast<std::uint32_t>(token.size())});
  bytes_ += token;
  sorted_ = false;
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
  // A token shorter than kIndexTokenLength equals only a key of its
  // length; a full one is compared with the key's first bytes.
  const std::string_view key = LookupKey(number_line);
  const auto it = std::lower_bound(
      tokens_.begin(), tokens_.end(), key,
      [this](const Token& t, std::string_view k) { return View(t) < k; });
  return it != tokens_.end() && View(*it) == key;
}

std::size_t IndexTokens::size() const {
  if (!sorted_) Sort();
  return tokens_.size();
}

void IndexTokens::clear() {
  bytes_.clear();
  tokens_.clear();
  sorted_ = true;
}

std::string_view IndexPieceToken(std::string_view piece) {
  std::size_t begin = 0;
  while (begin < piece.size() && IsIndexStop(piece[begin])) ++begin;
  std::size_t end = begin;
  while (end < piece.size() && !IsIndexStop(piece[end])) ++end;
  return piece.substr(begin, end - begin);
}

std::string_view NumberTokenText(std::string_view piece) {
  std::size_t n = 0;
  while (n < piece.size() && !IsIndexStop(piece[n])) ++n;
  return piece.substr(0, n);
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
    const std::string_view text = NumberTokenText(piece);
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
  const std::string_view key = LookupKey(number_line);
  TextPiece piece;
  bool line_start = true;
  while (index.Next(&piece)) {
    // Only a line's first piece holds its token; the rest of a long
    // line is the token's tail, cut off by the reader.
    const bool first = line_start;
    line_start = piece.line_end;
    if (!first) continue;
    const std::string_view token =
        IndexPieceToken(piece.text).substr(0, kIndexTokenLength);
    if (!token.empty() && token == key) return true;
  }
  return false;
}

}  // namespace zv
