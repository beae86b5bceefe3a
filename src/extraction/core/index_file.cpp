#include "extraction/core/index_file.h"

#include <algorithm>
#include <functional>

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

namespace {

// The value of a token "#" + digits without a leading zero ("#0" is
// one too), at most 18 digits; false for any other token.
bool NumberValue(std::string_view token, std::uint64_t* value) {
  if (token.size() < 2 || token.size() > 19 || token[0] != '#') return false;
  if (token[1] == '0' && token.size() > 2) return false;
  std::uint64_t v = 0;
  for (std::size_t i = 1; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(token[i] - '0');
  }
  *value = v;
  return true;
}

std::uint32_t HashOf(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

}  // namespace

std::size_t IndexTokens::Find(std::string_view text, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint64_t slot = slots_[at];
    if (slot == 0) return at;
    if (slot >> 32 == hash &&
        View(tokens_[static_cast<std::uint32_t>(slot) - 1]) == text)
      return at;
  }
}

void IndexTokens::Grow() {
  std::vector<std::uint64_t> old(slots_.empty() ? 64 : slots_.size() * 2, 0);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t at = (slot >> 32) & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void IndexTokens::AddIndexLine(std::string_view token_text) {
  const std::string_view token = token_text.substr(0, kIndexTokenLength);
  if (token.empty()) return;
  std::uint64_t value = 0;
  if (NumberValue(token, &value)) {
    if (!numbers_.empty() && value <= numbers_.back()) {
      if (value == numbers_.back()) return;
      numbers_sorted_ = false;
    }
    numbers_.push_back(value);
    return;
  }
  // At most half full, so that a probe soon meets an empty slot.
  if (2 * (tokens_.size() + 1) > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(token);
  const std::size_t at = Find(token, hash);
  if (slots_[at] != 0) return;  // held already
  tokens_.push_back({bytes_.size(), static_cast<std::uint32_t>(token.size())});
  bytes_ += token;
  slots_[at] = std::uint64_t{hash} << 32 | tokens_.size();
}

void IndexTokens::SortNumbers() const {
  if (numbers_sorted_) return;
  std::sort(numbers_.begin(), numbers_.end());
  numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
  numbers_sorted_ = true;
  finger_ = 0;
}

bool IndexTokens::Matches(std::string_view number_line) const {
  // A token shorter than kIndexTokenLength equals only a key of its
  // length; a full one is compared with the key's first bytes. A number
  // key can equal only a number token, any other key only another.
  const std::string_view key = LookupKey(number_line);
  std::uint64_t value = 0;
  if (NumberValue(key, &value)) {
    if (numbers_.empty()) return false;
    SortNumbers();
    if (value > numbers_.back()) return false;  // a new message, mostly
    // From the previous answer on, in steps that double; back to the
    // start when the key lies before it.
    std::size_t low =
        finger_ < numbers_.size() && numbers_[finger_] <= value ? finger_ : 0;
    std::size_t step = 1;
    std::size_t high = low;  // numbers_[high] >= value, or the end
    while (high < numbers_.size() && numbers_[high] < value) {
      low = high;
      high += step;
      step *= 2;
    }
    const auto first = numbers_.begin();
    const auto it = std::lower_bound(
        first + static_cast<std::ptrdiff_t>(low),
        first + static_cast<std::ptrdiff_t>(
                    high < numbers_.size() ? high + 1 : numbers_.size()),
        value);
    finger_ = static_cast<std::size_t>(it - first);
    return it != numbers_.end() && *it == value;
  }
  if (tokens_.empty()) return false;
  return slots_[Find(key, HashOf(key))] != 0;
}

std::size_t IndexTokens::size() const {
  SortNumbers();
  return numbers_.size() + tokens_.size();
}

void IndexTokens::clear() {
  numbers_.clear();
  numbers_sorted_ = true;
  finger_ = 0;
  bytes_.clear();
  tokens_.clear();
  slots_.clear();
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
  std::size_t n = 0;
  while (n < piece.size() && piece[n] != ' ' && piece[n] != '/') ++n;
  return piece.substr(0, n);
}

bool BuildIndexFile(std::string_view accumulation_path,
                    std::string_view index_path, IndexTokens* tokens,
                    WriteFaults* faults) {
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
  index.set_faults(faults);
  const bool index_open =
      PathFits(index_path) &&
      index.Open(index_path, WriteMode::kCreate, LinkRule::kRefuse);
  // A work file that cannot be written fails the first run already, not
  // only once the accumulation file is there.
  if (!index_open) return false;
  // No accumulation file yet: nothing is stored, whatever the index.
  if (!has_content) return true;
  std::string_view piece;
  for (;;) {
    accumulation.SkipPieces(kNumberLeads);
    if (!accumulation.Next(&piece)) break;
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
