// The identities of the messages a scan holds: of the accumulation file
// before the scan, and of those the scan stored. Each is asked for once
// per message a scan reads; a month of mail holds hundreds of thousands
// of them, digests in no order, so nearly every test is a cache miss.
//
// A file's keys read in a row (Append, then Index) of a file holding
// many are then kept sorted (sorted_keys.h): some 16.7 bytes a key
// instead of 21. The keys added after them are kept in the order they
// were added, in blocks of 4,096 (no copy of the whole when they grow,
// 16 bytes a key). A table of
// 32-bit slots finds them: open addressing, the first slot from the
// key's top low bits scaled to the table (any size, not only powers of
// two), at most seven eighths full; a small table doubles when it
// grows, one of 256 Ki slots or more is three quarters full after it,
// so that a month's table is some 5 bytes a key where whole doublings
// left it at 4 to 8. A slot holds 1 + the key's index and, up to
// kTagged keys, 8 further bits of the key, so that a probe seldom reads
// a key that is not the one looked for. A key is told only by all its
// 128 bits: keys that share a slot's bits are two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "store/core/message_identity.h"
#include "store/core/sorted_keys.h"

namespace zv {

class HeldMessages {
 public:
  // False when the key was held already.
  bool Add(const MessageKey& key);
  // A file's keys read in a row: kept without a test (nothing may ask
  // for a key before Index), then tested all at once by Index, which
  // drops those held before them (a repeat is not added, as by Add) and
  // sizes the table once for all of them; where they are the first
  // keys held and at least kSortedKeys, it keeps them sorted.
  void Append(const MessageKey& key);
  void Index();
  static constexpr std::size_t kSortedKeys = std::size_t{1} << 16;
  // A key found missing is remembered with its slot: the Add of it
  // that follows (a message stored) probes no second time.
  bool Holds(const MessageKey& key) const {
    if (sorted_.Holds(key)) return true;
    if (slot_count_ == 0) return false;
    const std::size_t at = SlotOf(key);
    if (slots_[at] != 0) return true;
    missed_ = key;
    missed_at_ = at;
    return false;
  }
  // Starts loading the key's first places into the cache, for a test or
  // an Add that comes a little later.
  void Prefetch(const MessageKey& key) const {
    sorted_.Prefetch(key);
    if (slot_count_ != 0) __builtin_prefetch(&slots_[Home(key)]);
  }
  // Calls fn(key) for the keys added from..to-1 (to past the last: up
  // to the last), in the order they were added: false when the order of
  // the sorted ones cannot be read back.
  template <typename Fn>
  bool ForEachKey(std::size_t from, std::size_t to, Fn&& fn) const;
  // All of them, in the order they were added (a copy; empty when they
  // cannot be read back).
  std::vector<MessageKey> keys() const;
  std::size_t size() const { return sorted_.size() + count_; }
  void clear();

 private:
  static constexpr std::uint32_t kTagged = (1u << 24) - 1;
  static constexpr std::size_t kNoSlot = ~std::size_t{0};

  // The index-th of the keys in blocks (from 0).
  const MessageKey& key(std::size_t index) const {
    return blocks_[index >> kKeyBlockBits][index & kKeyBlockMask];
  }
  std::size_t Home(const MessageKey& key) const {
    return static_cast<std::size_t>(
        (static_cast<unsigned __int128>(key.low) * slot_count_) >> 64);
  }
  std::size_t SlotOf(const MessageKey& key) const;
  std::uint32_t SlotValue(std::size_t index) const;
  // The keys from `from` on put in the table, each tested first: those
  // held before them are dropped, the others moved up in their order.
  void Insert(std::size_t from);
  // Every slot written anew in a table of the given size, the old one
  // let go first; the keys from `unique` on as by Insert.
  void Rehash(std::size_t slot_count, std::size_t unique);
  // The table and its keys given up for sorted ones.
  void Sort();

  SortedKeys sorted_;  // the first ones, where sorted
  // The others, in blocks, found through the table.
  KeyBlocks blocks_;
  std::size_t count_ = 0;
  std::size_t indexed_ = 0;  // keys in the table; the others wait for Index
  // Mapped on their own: a table let go of when it grows goes back to
  // the system at once, not into the heap, which would keep its pages.
  struct Unmap {
    std::size_t bytes;
    void operator()(std::uint32_t* slots) const;
  };
  std::unique_ptr<std::uint32_t[], Unmap> slots_;  // 0: empty
  std::size_t slot_count_ = 0;
  bool tagged_ = true;  // the slots hold 8 bits of the key
  // The key Holds found missing last and its empty slot, while the
  // table is as it was then.
  mutable MessageKey missed_;
  mutable std::size_t missed_at_ = kNoSlot;
};

template <typename Fn>
bool HeldMessages::ForEachKey(std::size_t from, std::size_t to, Fn&& fn) const {
  if (to > size()) to = size();
  const std::size_t sorted = sorted_.size();
  if (from < sorted) {
    auto buffer = std::make_unique<MessageKey[]>(kKeyBlockMask + 1);
    const std::size_t end = to < sorted ? to : sorted;
    while (from < end) {
      const std::size_t n =
          end - from < kKeyBlockMask + 1 ? end - from : kKeyBlockMask + 1;
      if (!sorted_.ReadInOrder(from, n, buffer.get())) return false;
      for (std::size_t i = 0; i < n; ++i) fn(buffer[i]);
      from += n;
    }
  }
  for (; from < to; ++from) fn(key(from - sorted));
  return true;
}

}  // namespace zv
