#include "search/core/byte_finder.h"

#include <cstring>

namespace zv {

ByteCounts CountBytes(std::string_view sample) {
  ByteCounts counts{};
  for (unsigned char c : sample) ++counts[c];
  return counts;
}

ByteFinder::ByteFinder(std::string needle, const ByteCounts& counts)
    : needle_(std::move(needle)) {
  if (needle_.empty()) return;
  for (std::size_t i = 1; i < needle_.size(); ++i)
    if (counts[static_cast<unsigned char>(needle_[i])] <
        counts[static_cast<unsigned char>(needle_[rare_])])
      rare_ = i;
  std::uint64_t total = 0;
  for (std::uint64_t n : counts) total += n;
  rare_share_ = total == 0
                    ? 0
                    : static_cast<double>(
                          counts[static_cast<unsigned char>(needle_[rare_])]) /
                          static_cast<double>(total);
  // memchr stopping every few dozen bytes still outruns memmem.
  by_rare_byte_ = needle_.size() == 1 || rare_share_ < 1.0 / 32;
}

const char* ByteFinder::Find(const char* begin, const char* end) const {
  const std::size_t n = needle_.size();
  if (n == 0 || static_cast<std::size_t>(end - begin) < n) return nullptr;
  if (!by_rare_byte_)
    return static_cast<const char*>(memmem(
        begin, static_cast<std::size_t>(end - begin), needle_.data(), n));
  const char rare = needle_[rare_];
  // The rare byte's first possible and last possible place.
  const char* at = begin + rare_;
  const char* const last = end - (n - rare_);
  while (at <= last) {
    const void* hit =
        std::memchr(at, rare, static_cast<std::size_t>(last - at) + 1);
    if (!hit) return nullptr;
    const char* start = static_cast<const char*>(hit) - rare_;
    if (std::memcmp(start, needle_.data(), n) == 0) return start;
    at = static_cast<const char*>(hit) + 1;
  }
  return nullptr;
}

}  // namespace zv
