/*
 * Keeps numbers under 64-bit hashes by linear probing in two parallel arrays. Find, Add and Set
 * share one probe, SlotOf, which needs a power-of-two size and at least one free slot; Add secures
 * both by growing first.
 */
#include "export/core/hash_numbers.h"

namespace zv {

// Returns the key's slot or the free one where it belongs. The arrays must not be empty.
std::size_t HashNumbers::SlotOf(std::uint64_t key) const {
  const std::size_t mask = keys_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(key) & mask;
  while (numbers_[slot] != kFree && keys_[slot] != key)
    slot = (slot + 1) & mask;
  return slot;
}

const std::uint32_t* HashNumbers::Find(std::uint64_t key) const {
  if (keys_.empty()) return nullptr;
  const std::size_t slot = SlotOf(key);
  // The pointer holds until the next growth.
  return numbers_[slot] == kFree ? nullptr : &numbers_[slot];
}

// kFree itself must not be added as a number: its slot would read as free.
bool HashNumbers::Add(std::uint64_t key, std::uint32_t number) {
  // With 16 slots the twelfth key fits (48 > 48 is false) and the thirteenth doubles the table (52
  // > 48).
  if (4 * (size_ + 1) > 3 * keys_.size()) Grow();
  const std::size_t slot = SlotOf(key);
  if (numbers_[slot] != kFree) return false;
  keys_[slot] = key;
  numbers_[slot] = number;
  ++size_;
  return true;
}

void HashNumbers::Set(std::uint64_t key, std::uint32_t number) {
  if (!Add(key, number)) numbers_[SlotOf(key)] = number;
}

// Slots depend on the mask, so every held key is added anew.
void HashNumbers::Grow() {
  std::vector<std::uint64_t> keys(keys_.empty() ? 16 : 2 * keys_.size());
  std::vector<std::uint32_t> numbers(keys.size(), kFree);
  keys.swap(keys_);
  numbers.swap(numbers_);
  size_ = 0;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (numbers[i] != kFree) Add(keys[i], numbers[i]);
}

}  // namespace zv
