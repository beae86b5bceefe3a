// The identities of the messages a scan holds: of the accumulation file
// before the scan, and of those the scan stored. Each is asked for once
// per message a scan reads; a month of mail holds hundreds of thousands
// of them, digests in no order, so nearly every test is a cache miss.
//
// The keys are kept in the order they were added, in blocks of 4,096
// (no copy of the whole when they grow, 16 bytes a key). A table of
// 32-bit slots finds them: open addressing from the key's low bits, at
// most three quarters full; a slot holds 1 + the key's index and, up
// to kTagged keys, 8 further bits of the key above it, so that a probe
// seldom reads a key that is not the one looked for. A key is told
// only by all its 128 bits: keys that share a slot's bits are two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "store/core/message_identity.h"

namespace zv {

class HeldMessages {
 public:
  // False when the key was held already.
  bool Add(const MessageKey& key);
  bool Holds(const MessageKey& key) const {
    return size_ != 0 && slots_[SlotOf(key)] != 0;
  }
  // Starts loading the key's first slot into the cache, for a test or
  // an Add that comes a little later.
  void Prefetch(const MessageKey& key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[key.low & mask_]);
  }
  // The key added as the index-th (from 0).
  const MessageKey& key(std::size_t index) const {
    return blocks_[index >> kBlockBits][index & kBlockMask];
  }
  // All of them, in the order they were added (a copy).
  std::vector<MessageKey> keys() const;
  std::size_t size() const { return size_; }
  void clear();

 private:
  static constexpr unsigned kBlockBits = 12;
  static constexpr std::size_t kBlockMask = (std::size_t{1} << kBlockBits) - 1;
  static constexpr std::uint32_t kTagged = (1u << 24) - 1;

  std::size_t SlotOf(const MessageKey& key) const;
  std::uint32_t SlotValue(std::size_t index) const;
  // Every slot written anew in a table of the given size; the old
  // table is let go first.
  void Rehash(std::size_t slot_count);

  std::vector<std::unique_ptr<MessageKey[]>> blocks_;
  std::size_t size_ = 0;
  std::vector<std::uint32_t> slots_;  // 0: empty
  std::size_t mask_ = 0;              // slots_.size() - 1
  bool tagged_ = true;                // the slots hold 8 bits of the key
};

}  // namespace zv
