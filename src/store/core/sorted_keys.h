// The identities an accumulation file held when a run read it, kept for
// the duplicate test in the least memory that still tells each by all
// its 128 bits: the keys alone, 16 bytes each, put in buckets by their
// top bits (a table of where each bucket starts, about 4 to 8 keys to
// one), no table of slots beside them. A month of 400,000 mails is some
// 6.6 MB so, where keys in the order read and a table to find them were
// 8.3 MB.
//
// The order they were read in is what the index file lists; it is kept
// in an unnamed temporary file (16 bytes a key, gone with the process)
// and read back for the index, which is written once at a run's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "store/core/message_identity.h"

namespace zv {

// Keys are kept in blocks of so many (64 KiB), never moved as a whole.
inline constexpr unsigned kKeyBlockBits = 12;
inline constexpr std::size_t kKeyBlockMask =
    (std::size_t{1} << kKeyBlockBits) - 1;
using KeyBlocks = std::vector<std::unique_ptr<MessageKey[]>>;

class SortedKeys {
 public:
  SortedKeys() = default;
  SortedKeys(const SortedKeys&) = delete;
  SortedKeys& operator=(const SortedKeys&) = delete;
  ~SortedKeys() { clear(); }

  // Takes the first `count` keys of the blocks, each one once, in their
  // order: written to the order file, then sorted in place into their
  // buckets. False, the blocks left as they were and nothing held, when
  // the order file cannot be made or written.
  bool Take(KeyBlocks* blocks, std::size_t count);

  bool Holds(const MessageKey& key) const {
    if (count_ == 0) return false;
    const std::size_t b = Bucket(key);
    for (std::size_t i = starts_[b], end = starts_[b + 1]; i < end; ++i)
      if (At(i) == key) return true;
    return false;
  }
  // Starts loading the key's bucket start into the cache.
  void Prefetch(const MessageKey& key) const {
    if (count_ != 0) __builtin_prefetch(&starts_[Bucket(key)]);
  }
  std::size_t size() const { return count_; }

  // The keys from..from+n-1 in the order they were taken, into out:
  // false when the order file cannot be read.
  bool ReadInOrder(std::size_t from, std::size_t n, MessageKey* out) const;
  void clear();

 private:
  std::size_t Bucket(const MessageKey& key) const {
    return shift_ == 64 ? 0 : static_cast<std::size_t>(key.high >> shift_);
  }
  MessageKey& At(std::size_t i) const {
    return blocks_[i >> kKeyBlockBits][i & kKeyBlockMask];
  }
  bool WriteOrder(const KeyBlocks& blocks, std::size_t count);
  void SortIntoBuckets();
  // Puts the keys of [starts[0], starts[buckets]) in place so that
  // those of bucket b (bucket_of) lie in [starts[b], starts[b + 1]).
  template <typename BucketOf>
  void Permute(const std::uint32_t* starts, std::size_t buckets,
               BucketOf bucket_of);

  KeyBlocks blocks_;
  std::size_t count_ = 0;
  unsigned shift_ = 64;                // 64 - the bits that name a bucket
  std::vector<std::uint32_t> starts_;  // one more than there are buckets
  std::FILE* order_ = nullptr;
};

}  // namespace zv
