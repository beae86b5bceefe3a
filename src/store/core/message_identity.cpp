#include "store/core/message_identity.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstring>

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

MessageKey Digest(std::string_view bytes) {
  const XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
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
  // A tag byte keeps the two kinds of key apart.
  std::string bytes = "T";
  bytes += token;
  return Digest(bytes);
}

MessageKey LinePartsKey(std::string_view first, std::string_view second,
                        std::string_view third) {
  // No part holds a "\n": it joins them without doubt.
  char buffer[3 * 128 + 4];
  std::string joined;
  const std::size_t n = 1 + first.size() + second.size() + third.size() + 2;
  char* out = buffer;
  if (n > sizeof buffer) {
    joined.resize(n);
    out = joined.data();
  }
  char* at = out;
  *at++ = 'L';
  for (std::string_view part : {first, second, third}) {
    if (at != out + 1) *at++ = '\n';
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  return Digest(std::string_view(out, static_cast<std::size_t>(at - out)));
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
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t at = text->size();
  text->resize(at + 32);
  char* out = text->data() + at;
  for (int i = 0; i < 16; ++i) {
    out[15 - i] = kHex[(key.high >> (4 * i)) & 15];
    out[31 - i] = kHex[(key.low >> (4 * i)) & 15];
  }
}

std::string KeyText(const MessageKey& key) {
  std::string text;
  AppendKeyText(key, &text);
  return text;
}

}  // namespace zv
