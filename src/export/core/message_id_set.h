// Message-IDs held as 64-bit hashes (XXH3): an export learns every
// Message-ID of its target and of what it wrote, millions of them in a
// workspace of years, at 8 bytes each instead of a string each. Two
// different IDs share a hash once in about 10^19 pairs.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace zv {

std::uint64_t MessageIdHash(std::string_view message_id);

class MessageIdSet {
 public:
  bool Holds(std::string_view message_id) const {
    return hashes_.count(MessageIdHash(message_id)) != 0;
  }
  // False when it was held already.
  bool Add(std::string_view message_id) {
    return hashes_.insert(MessageIdHash(message_id)).second;
  }
  std::size_t size() const { return hashes_.size(); }

 private:
  std::unordered_set<std::uint64_t> hashes_;
};

}  // namespace zv
