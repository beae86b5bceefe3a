// A table from 64-bit hashes to 32-bit numbers for the export's
// indexes of millions of messages: open addressing in two arrays, 12
// bytes a slot and at most three quarters of them taken, where a node
// table takes about 40 bytes an entry. The keys are hashes already
// (XXH3): their low bits choose the slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class HashNumbers {
 public:
  // The number held for key; nullptr when none is.
  const std::uint32_t* Find(std::uint64_t key) const;
  // Holds number for key; false (and the number kept) when key was held.
  bool Add(std::uint64_t key, std::uint32_t number);
  // Holds number for key, replacing the one held.
  void Set(std::uint64_t key, std::uint32_t number);
  std::size_t size() const { return size_; }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  std::size_t SlotOf(std::uint64_t key) const;
  void Grow();

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> numbers_;  // kFree in a free slot
  std::size_t size_ = 0;
};

}  // namespace zv
