#include "store/core/message_identity.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <array>
#include <cstring>
#include <initializer_list>

#include "foundation/core/ascii.h"

namespace zv {

namespace {

std::string_view WithoutLineEnd(std::string_view piece) {
  if (!piece.empty() && piece.back() == '\n') piece.remove_suffix(1);
  return piece;
}

// The token text of a number line: up to its first line end, blank or
// "/".
std::string_view TokenText(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] != '\n' && line[n] != ' ' && line[n] != '/')
    ++n;
  return line.substr(0, n);
}

// The digest of a tag byte, which keeps the kinds of key apart, and
// the parts joined by "\n" (no part holds one: it joins them without
// doubt), assembled on the stack where they fit.
MessageKey JoinedDigest(char tag,
                        std::initializer_list<std::string_view> parts) {
  char buffer[3 * 128 + 4];
  std::size_t n = 1;
  for (std::string_view part : parts) n += part.size() + 1;
  std::string heap;
  char* out = buffer;
  if (n > sizeof buffer) {
    heap.resize(n);
    out = heap.data();
  }
  char* at = out;
  *at++ = tag;
  for (std::string_view part : parts) {
    if (at != out + 1) *at++ = '\n';
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  const XXH128_hash_t h = XXH3_128bits(out, static_cast<std::size_t>(at - out));
  return {h.high64, h.low64};
}

}  // namespace

std::string_view PastListingPosition(std::string_view line) {
  std::size_t at = 1;
  if (line.empty() || line[0] != '#') return line;
  while (at < line.size() && IsDigit(line[at])) ++at;
  if (at == 1 || at + 1 >= line.size() || line[at] != '/' ||
      !IsDigit(line[at + 1]))
    return line;
  ++at;
  while (at < line.size() && IsDigit(line[at])) ++at;
  return line.substr(at);
}

MessageKey TokenTextKey(std::string_view token) {
  return JoinedDigest('T', {token});
}

MessageKey LinePartsKey(std::string_view first, std::string_view second,
                        std::string_view third) {
  return JoinedDigest('L', {first, second, third});
}

MessageKey NumberTokenKey(std::string_view number_line) {
  return TokenTextKey(TokenText(number_line));
}

MessageKey FirstLinesKey(std::string_view first, std::string_view second,
                         std::string_view third) {
  return LinePartsKey(WithoutLineEnd(PastListingPosition(first)),
                      WithoutLineEnd(second), WithoutLineEnd(third));
}

void AppendKeyText(const MessageKey& key, std::string* text) {
  // Two digits a byte, from a table of the 256 pairs.
  static constexpr auto kPairs = [] {
    constexpr char kHex[] = "0123456789abcdef";
    std::array<char, 512> pairs{};
    for (int i = 0; i < 256; ++i) {
      pairs[2 * i] = kHex[i >> 4];
      pairs[2 * i + 1] = kHex[i & 15];
    }
    return pairs;
  }();
  const std::size_t at = text->size();
  text->resize(at + 32);
  char* out = text->data() + at;
  for (int i = 0; i < 8; ++i) {
    std::memcpy(out + 14 - 2 * i, &kPairs[2 * ((key.high >> (8 * i)) & 255)],
                2);
    std::memcpy(out + 30 - 2 * i, &kPairs[2 * ((key.low >> (8 * i)) & 255)], 2);
  }
}

std::string KeyText(const MessageKey& key) {
  std::string text;
  AppendKeyText(key, &text);
  return text;
}

}  // namespace zv
