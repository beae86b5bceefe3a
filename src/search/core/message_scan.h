// The fast pass of a search over one accumulation file: it reads the
// file in large blocks of whole lines, looks for each word's anchors
// with a plain byte search, tests only the lines where one stands, and
// finds the header lines those lines need (a line holding the mark as
// store/core/archive_messages.h tells it, and only where the line after
// it is a number line, one that begins with "#": a header-shaped line
// inside a message is its text). It reports the header offset of every
// message that holds every word, so that the reader of messages can
// read just those. Memory stays the block's whatever the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/core/word_match.h"

namespace zv {

// A message that holds every word.
struct FoundMessage {
  std::uint64_t header_offset = 0;
  std::uint64_t end_offset = 0;  // where the next message or the text ends
  // When the message lay whole in one block, its bytes from the header
  // line on; else empty: read it from the file.
  std::string_view bytes;
  std::uint64_t first_line = 0;  // the offset of its first line with a word
};
using MessageFound = std::function<void(const FoundMessage&)>;
// Called after each block with the bytes read so far.
using BytesRead = std::function<void(std::uint64_t)>;

inline constexpr std::size_t kSearchBlock = 256 << 10;

// A part of a file that holds whole messages: from `begin`, the file's
// start or a message's header line, to `end`, the header line of the
// message after its last or kToFileEnd. Searched apart, the spans of a
// file find what a search of the whole file finds.
inline constexpr std::uint64_t kToFileEnd = UINT64_MAX;
struct FileSpan {
  std::uint64_t begin = 0;
  std::uint64_t end = kToFileEnd;
};

// Where a span may begin at or after `offset` of the open file fd: the
// first header line from there on (header-shaped, a number line after
// it) that does not begin with "#" itself, so that the line before it
// heads no message; kToFileEnd when none does. Whoever asks with the
// same offset gets the same place. nullopt when the file cannot be read.
std::optional<std::uint64_t> SpanStartFrom(int fd, std::uint64_t offset);

// False when the file cannot be opened or read to its end. A final run
// of 0x1A bytes is dropped, as the DOS text reader drops it. At most 64 words.
// `block`: the bytes read at a time (a line longer than that widens it).
bool ScanFileForWords(const std::string& path, const WordMatcher& words,
                      const MessageFound& found, const BytesRead& progress = {},
                      std::size_t block = kSearchBlock);

// The byte searches of a scan, tuned to a sample of a file's text: the
// scan of a whole file tunes its own to its first block; the spans of a
// file share one, made of kTuningSample bytes of its start.
struct ScanTuning;
inline constexpr std::size_t kTuningSample = 64 << 10;
std::shared_ptr<const ScanTuning> TuneScan(const WordMatcher& words,
                                           std::string_view sample);

// The same for a span of the open file fd, read into *buffer (its room
// is kept for the next span; at least `block` bytes), with the searches
// of `tuning` (null: tuned to the span's first block). The bytes given
// to `progress` count from the span's begin; the final 0x1A run is
// dropped only where the span runs to the file's end.
bool ScanSpanForWords(int fd, FileSpan span, const WordMatcher& words,
                      const MessageFound& found, const BytesRead& progress,
                      std::vector<char>* buffer, const ScanTuning* tuning,
                      std::size_t block = kSearchBlock);

}  // namespace zv
