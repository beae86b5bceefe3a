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
  for (std::size_t i = 1; i < needle_.size(); ++i)
    if (counts[static_cast<unsigned char>(needle_[i])] <
        counts[static_cast<unsigned char>(needle_[rare_])])
      rare_ = i;
}

const char* ByteFinder::Find(const char* begin, const char* end) const {
  const std::size_t n = needle_.size();
  if (n == 0 || static_cast<std::size_t>(end - begin) < n) return nullptr;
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
