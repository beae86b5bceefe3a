// What makes two shown messages the same message, for the duplicate
// test of the scans.
//
// A board message is its number token: the board's own number, which
// only grows (the text up to the first line end, blank or "/", compared
// whole).
//
// A mail or other message is its first three lines: the number line
// past its "#digits/digits" listing position, then its second and third
// lines (line ends dropped). A mailbox numbers what it holds from #1
// every day and shows its count after the "/": the position says where
// today's listing puts a mail, not which mail it is; the rest of the
// number line (the time), the receipt line and the sender line do. A
// number line without "/digits" is kept whole: its number is the
// message's own.
//
// The identity is held as a 128-bit digest of those bytes (XXH3): two
// different messages share one by chance with a likelihood far below
// that of a disk error, over any number of years of messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct MessageKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  bool operator==(const MessageKey&) const = default;
};

// Which identity a scan's messages have.
enum class KeyRule { kNumberToken, kFirstLines };

// The number line past its listing position: "#12/30 95/06/12" gives
// " 95/06/12"; a line without "#digits/digits" is given whole.
std::string_view PastListingPosition(std::string_view number_line);

// The key of a board message, from its number line.
MessageKey NumberTokenKey(std::string_view number_line);
// The key of a mail or other message, from its first three pieces.
MessageKey FirstLinesKey(std::string_view first, std::string_view second,
                         std::string_view third);
// The digests of the compared bytes themselves: the token text, or the
// three parts (the first already past its position, line
// ends dropped).
MessageKey TokenTextKey(std::string_view token);
MessageKey LinePartsKey(std::string_view first, std::string_view second,
                        std::string_view third);

// 32 lowercase hexadecimal digits: a line of the index file.
std::string KeyText(const MessageKey& key);
// The same digits appended to text.
void AppendKeyText(const MessageKey& key, std::string* text);

}  // namespace zv
