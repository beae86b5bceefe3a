#include "store/core/held_messages.h"

namespace zv {

namespace {

std::uint32_t TagOf(const MessageKey& key) {
  return static_cast<std::uint32_t>(key.high >> 56) << 24;
}

constexpr std::size_t kFirstSlots = 1024;
// Keys rehashed ahead of the one being placed.
constexpr std::size_t kAhead = 8;

}  // namespace

std::uint32_t HeldMessages::SlotValue(std::size_t index) const {
  const auto value = static_cast<std::uint32_t>(index + 1);
  return tagged_ ? TagOf(key(index)) | value : value;
}

std::size_t HeldMessages::SlotOf(const MessageKey& key) const {
  if (tagged_) {
    const std::uint32_t tag = TagOf(key);
    for (std::size_t at = key.low & mask_;; at = (at + 1) & mask_) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) return at;
      if ((slot & ~kTagged) == tag && this->key((slot & kTagged) - 1) == key)
        return at;
    }
  }
  for (std::size_t at = key.low & mask_;; at = (at + 1) & mask_) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0 || this->key(slot - 1) == key) return at;
  }
}

void HeldMessages::Rehash(std::size_t slot_count) {
  std::vector<std::uint32_t>().swap(slots_);
  slots_.assign(slot_count, 0);
  mask_ = slot_count - 1;
  for (std::size_t i = 0; i < size_; ++i) {
    if (i + kAhead < size_) Prefetch(key(i + kAhead));
    std::size_t at = key(i).low & mask_;
    while (slots_[at] != 0) at = (at + 1) & mask_;
    slots_[at] = SlotValue(i);
  }
}

bool HeldMessages::Add(const MessageKey& key) {
  // At most three quarters full; past the tagged keys the slots hold
  // the index alone.
  if (4 * (size_ + 1) > 3 * slots_.size())
    Rehash(slots_.empty() ? kFirstSlots : 2 * slots_.size());
  else if (tagged_ && size_ == kTagged) {
    tagged_ = false;
    Rehash(slots_.size());
  }
  const std::size_t at = SlotOf(key);
  if (slots_[at] != 0) return false;
  if ((size_ & kBlockMask) == 0)
    blocks_.push_back(std::make_unique<MessageKey[]>(kBlockMask + 1));
  blocks_[size_ >> kBlockBits][size_ & kBlockMask] = key;
  slots_[at] = SlotValue(size_);
  ++size_;
  return true;
}

std::vector<MessageKey> HeldMessages::keys() const {
  std::vector<MessageKey> all;
  all.reserve(size_);
  for (std::size_t i = 0; i < size_; ++i) all.push_back(key(i));
  return all;
}

void HeldMessages::clear() {
  blocks_.clear();
  std::vector<std::uint32_t>().swap(slots_);
  size_ = 0;
  mask_ = 0;
  tagged_ = true;
}

}  // namespace zv
