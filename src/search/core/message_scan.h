// The fast pass of a search over one accumulation file: it reads the
// file in large blocks of whole lines, finds the header lines by the
// rule of the message display (archive/core/archive_messages.h), looks
// for each word's anchors with a plain byte search, and tests only the
// lines where one stands. It reports the header offset of every message
// that holds every word, so that the reader of messages can read just
// those. Memory stays the block's whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "search/core/word_match.h"

namespace zv {

// Called with a matching message's header offset and, when the message
// lay whole in one block, its bytes from the header line on (else empty:
// read it from the file).
using MessageFound = std::function<void(std::uint64_t, std::string_view)>;
// Called after each block with the bytes read so far.
using BytesRead = std::function<void(std::uint64_t)>;

inline constexpr std::size_t kSearchBlock = 256 << 10;

// False when the file cannot be opened or read to its end. A final run
// of 0x1A bytes is dropped, as the DOS text reader drops it. At most 64 words.
// `block`: the bytes read at a time (a line longer than that widens it).
bool ScanFileForWords(const std::string& path, const WordMatcher& words,
                      const MessageFound& found, const BytesRead& progress = {},
                      std::size_t block = kSearchBlock);

}  // namespace zv
