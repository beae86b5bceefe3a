// Character boundaries of Shift-JIS text, and finding a word on them.
//
// Rules:
// - a lead byte (0x81-0x9F, 0xE0-0xFC) followed by a trail byte
//   (0x40-0x7E, 0x80-0xFC) is one double-byte character; any other byte,
//   a lead byte without its trail among them, is one character;
// - a word matches only where it starts on a character boundary of the
//   text, counted from the text's first byte: the trail byte of one
//   character followed by the lead byte of the next never starts a
//   match, so "\x83\x8D" is not found in "\x82\x83\x8D\x82";
// - matching is bytewise, as every comparison of the program's texts;
//   an empty word matches nowhere.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/core/sjis_bytes.h"

namespace zv {

// Bytes of the whole characters at the start of `text` that fit in
// `max`, walking lead byte by lead byte as the list lines are cut: a
// lead byte counts two bytes, so one in the last place is left out.
std::size_t SjisFitLength(std::string_view text, std::size_t max);

// Bytes of the character that starts at `at` (1 or 2; 0 at the end).
std::size_t SjisCharLength(std::string_view text, std::size_t at);

// The first match of `word` that starts at or after `from` on a
// character boundary; npos when there is none. `text` must begin on a
// character boundary (a line start does).
std::size_t FindSjis(std::string_view text, std::string_view word,
                     std::size_t from = 0);

// The last match of `word` that starts before `before` on a character
// boundary; npos when there is none.
std::size_t FindLastSjis(std::string_view text, std::string_view word,
                         std::size_t before = std::string_view::npos);

}  // namespace zv
