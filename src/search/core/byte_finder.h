// A byte-string search tuned to the text it runs over: when one byte of
// the needle is rare in the text (counted on a sample of it), it looks
// for that byte with memchr and compares the whole needle around it, at
// memchr's speed; when every byte is common (the lead and trail bytes of
// kana stand everywhere) it leaves the work to memmem.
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
  // How often the rarest byte stood in the sample, per byte of it.
  double rare_share() const { return rare_share_; }

 private:
  std::string needle_;
  std::size_t rare_ = 0;  // the position of the rarest byte in needle_
  double rare_share_ = 0;
  bool by_rare_byte_ = false;
};

}  // namespace zv
