// Message-IDs held as 64-bit hashes (XXH3): an export learns every
// Message-ID of its target and of what it wrote, millions of them in a
// workspace of years, at 8 bytes each instead of a string each. Two
// different IDs share a hash once in about 10^19 pairs.
#pragma once

#include <cstdint>
#include <string_view>

#include "export/core/hash_numbers.h"

namespace zv {

std::uint64_t MessageIdHash(std::string_view message_id);

class MessageIdSet {
 public:
  bool Holds(std::string_view message_id) const {
    return hashes_.Find(MessageIdHash(message_id)) != nullptr;
  }
  // False when it was held already.
  bool Add(std::string_view message_id) {
    return hashes_.Add(MessageIdHash(message_id), 0);
  }
  std::size_t size() const { return hashes_.size(); }

 private:
  HashNumbers hashes_;  // the numbers unused
};

}  // namespace zv
