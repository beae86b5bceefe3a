#include "store/core/sorted_keys.h"

#include <bit>
#include <cstdio>
#include <utility>

#include "foundation/core/file_system.h"

namespace zv {

namespace {

constexpr std::size_t kKeyBlock = kKeyBlockMask + 1;

}  // namespace

bool SortedKeys::WriteOrder(const KeyBlocks& blocks, std::size_t count) {
  order_ = std::tmpfile();
  if (!order_) return false;
  for (std::size_t done = 0; done < count; done += kKeyBlock) {
    const std::size_t n = count - done < kKeyBlock ? count - done : kKeyBlock;
    if (std::fwrite(blocks[done >> kKeyBlockBits].get(), sizeof(MessageKey), n,
                    order_) != n)
      return false;
  }
  return std::fflush(order_) == 0;
}

bool SortedKeys::Take(KeyBlocks* blocks, std::size_t count) {
  clear();
  // Bucket starts are 32-bit.
  if (count == 0 || count > UINT32_MAX || !WriteOrder(*blocks, count)) {
    clear();
    return false;
  }
  blocks_ = std::move(*blocks);
  blocks->clear();
  blocks_.resize((count + kKeyBlockMask) >> kKeyBlockBits);
  count_ = count;
  // About 4 to 8 keys a bucket.
  const unsigned bits =
      count < 8 ? 0 : static_cast<unsigned>(std::bit_width(count / 4)) - 1;
  shift_ = 64 - bits;
  SortIntoBuckets();
  return true;
}

template <typename BucketOf>
void SortedKeys::Permute(const std::uint32_t* starts, std::size_t buckets,
                         BucketOf bucket_of) {
  // Each bucket filled from its start: a key in the wrong one is swapped
  // into the next free place of its own, and the key found there goes
  // on the same way, until one belongs where the first was taken.
  std::vector<std::uint32_t> next(starts, starts + buckets);
  for (std::size_t b = 0; b < buckets; ++b) {
    while (next[b] < starts[b + 1]) {
      MessageKey key = At(next[b]);
      std::size_t to = bucket_of(key);
      while (to != b) {
        std::swap(key, At(next[to]++));
        to = bucket_of(key);
      }
      At(next[b]++) = key;
    }
  }
}

void SortedKeys::SortIntoBuckets() {
  const unsigned bits = 64 - shift_;
  const std::size_t buckets = std::size_t{1} << bits;
  starts_.assign(buckets + 1, 0);
  for (std::size_t i = 0; i < count_; ++i) ++starts_[Bucket(At(i)) + 1];
  for (std::size_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
  // By the top 8 bits first, then each of those by the rest: the places
  // a step writes to stay few enough for the cache (in one go, every
  // swap was a miss, a tenth of an import into a full month).
  constexpr unsigned kFirstBits = 8;
  if (bits <= kFirstBits) {
    Permute(starts_.data(), buckets,
            [this](const MessageKey& k) { return Bucket(k); });
    return;
  }
  const unsigned rest = bits - kFirstBits;
  std::vector<std::uint32_t> first((std::size_t{1} << kFirstBits) + 1);
  for (std::size_t f = 0; f < first.size(); ++f) first[f] = starts_[f << rest];
  Permute(first.data(), first.size() - 1,
          [this, rest](const MessageKey& k) { return Bucket(k) >> rest; });
  for (std::size_t f = 0; f + 1 < first.size(); ++f) {
    const std::size_t base = f << rest;
    Permute(starts_.data() + base, std::size_t{1} << rest,
            [this, base](const MessageKey& k) { return Bucket(k) - base; });
  }
}

bool SortedKeys::ReadInOrder(std::size_t from, std::size_t n,
                             MessageKey* out) const {
  if (from + n > count_) return false;
  return ReadAllBytesAt(fileno(order_), reinterpret_cast<char*>(out),
                        n * sizeof(MessageKey), from * sizeof(MessageKey));
}

void SortedKeys::clear() {
  blocks_.clear();
  starts_.clear();
  starts_.shrink_to_fit();
  count_ = 0;
  shift_ = 64;
  if (order_) std::fclose(order_);
  order_ = nullptr;
}

}  // namespace zv
