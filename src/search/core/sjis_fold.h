// Width and letter-case folding of Shift-JIS text, character by
// character: every character becomes its NFKC case-folded form (ICU's
// "nfkc_cf"), in UTF-8, so that Ａ, a and A, ｶﾅ and カナ, ① and 1 read
// alike. A half-width kana with a following half-width voiced or
// semi-voiced mark (ｶﾞ) is one character, as its composed form (ガ).
// Characters are taken as the title list takes them: a lead byte
// (0x81-0x9F, 0xE0-0xFC) and the byte after it, else one byte; a
// character that does not decode folds to U+FFFD.
//
// The table of every character is built once, on first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/sjis_bytes.h"

namespace zv {

// The folded text with, for every character of the source, where its
// folded form starts; `starts` ends with the folded text's length and
// `sources` with the source's, so character i spans [starts[i],
// starts[i + 1]) folded and [sources[i], sources[i + 1]) in the source.
struct FoldedText {
  std::string text;
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> sources;
};

class SjisFolder {
 public:
  static const SjisFolder& Instance();

  void Fold(std::string_view sjis, FoldedText* out) const;
  std::string Fold(std::string_view sjis) const;

  // Every Shift-JIS character (one or two bytes, or a kana and its mark)
  // whose folded form holds the code point.
  const std::vector<std::string>& SourcesOf(char32_t code_point) const;
  // The bytes of the character at `at` of the text, as Fold takes them.
  std::size_t CharacterSize(std::string_view sjis, std::size_t at) const;
  // True when some character folds to nothing, so that folded neighbours
  // need not be neighbours in the source.
  bool has_empty_folds() const { return has_empty_folds_; }

 private:
  SjisFolder();
  std::string_view FoldOf(unsigned code) const;
  void FoldInto(std::string_view sjis, std::string* text,
                std::vector<std::uint32_t>* starts,
                std::vector<std::uint32_t>* sources) const;

  // Folded form of code (a byte, or lead << 8 | trail) in bytes_ from
  // offsets_[code] to offsets_[code + 1].
  std::string bytes_;
  std::vector<std::uint32_t> offsets_;
  // Kana with its mark: (kana - 0xA1) * 2 + (mark - 0xDE); empty where
  // the two do not compose.
  std::vector<std::string> pairs_;
  std::vector<std::pair<char32_t, std::vector<std::string>>> sources_;
  bool has_empty_folds_ = false;
  std::size_t longest_ = 1;  // the longest folded form of a character
};

// The code points of UTF-8 text (bytes that do not decode as U+FFFD).
std::vector<char32_t> CodePoints(std::string_view utf8);

}  // namespace zv
