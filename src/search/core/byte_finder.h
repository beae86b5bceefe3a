// A byte-string search tuned to the text it runs over: it looks with
// memchr for the needle's byte that the text holds least often (counted
// on a sample of the text), then compares the whole needle around it.
// In Shift-JIS text most bytes of a word are common lead bytes; one of
// its trail bytes is usually rare, so the search runs at memchr's speed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

using ByteCounts = std::array<std::uint64_t, 256>;

ByteCounts CountBytes(std::string_view sample);

class ByteFinder {
 public:
  ByteFinder(std::string needle, const ByteCounts& counts);
  // The first occurrence in [begin, end), or nullptr.
  const char* Find(const char* begin, const char* end) const;

 private:
  std::string needle_;
  std::size_t rare_ = 0;  // the position of the rarest byte in needle_
};

}  // namespace zv
