#include "store/core/held_messages.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace zv {

namespace {

std::uint32_t TagOf(const MessageKey& key) {
  return static_cast<std::uint32_t>(key.high >> 56) << 24;
}

constexpr std::size_t kFirstSlots = 1024;
// Keys rehashed ahead of the one being placed.
constexpr std::size_t kAhead = 8;

// A table for so many keys, three quarters full.
std::size_t SlotsFor(std::size_t keys) {
  const std::size_t slots = keys + keys / 3 + 1;
  return slots < kFirstSlots ? kFirstSlots : slots;
}

// The table a key added outgrows becomes: a small one doubles, so that
// a month filled from nothing is not rehashed at every sixth of its
// size (that was a twentieth of a mail import); from 256 Ki slots on it
// grows only to three quarters full, for the memory of a full month.
constexpr std::size_t kDoublingSlots = std::size_t{1} << 18;
std::size_t GrownSlots(std::size_t keys, std::size_t slots) {
  return std::max(SlotsFor(keys), std::min(2 * slots, kDoublingSlots));
}

// Whether so many keys leave the table at most seven eighths full.
bool Fits(std::size_t keys, std::size_t slots) { return 8 * keys <= 7 * slots; }

}  // namespace

std::uint32_t HeldMessages::SlotValue(std::size_t index) const {
  const auto value = static_cast<std::uint32_t>(index + 1);
  return tagged_ ? TagOf(key(index)) | value : value;
}

std::size_t HeldMessages::SlotOf(const MessageKey& key) const {
  std::size_t at = Home(key);
  if (tagged_) {
    const std::uint32_t tag = TagOf(key);
    for (;;) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) return at;
      if ((slot & ~kTagged) == tag && this->key((slot & kTagged) - 1) == key)
        return at;
      if (++at == slot_count_) at = 0;
    }
  }
  for (;;) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0 || this->key(slot - 1) == key) return at;
    if (++at == slot_count_) at = 0;
  }
}

void HeldMessages::Insert(std::size_t from) {
  missed_at_ = kNoSlot;
  std::size_t kept = from;
  for (std::size_t i = from; i < count_; ++i) {
    if (i + kAhead < count_) Prefetch(key(i + kAhead));
    const MessageKey k = key(i);
    const std::size_t at = SlotOf(k);
    if (slots_[at] != 0) continue;
    blocks_[kept >> kKeyBlockBits][kept & kKeyBlockMask] = k;
    slots_[at] = SlotValue(kept);
    ++kept;
  }
  count_ = indexed_ = kept;
  blocks_.resize((count_ + kKeyBlockMask) >> kKeyBlockBits);
}

void HeldMessages::Unmap::operator()(std::uint32_t* slots) const {
  ::munmap(slots, bytes);
}

void HeldMessages::Rehash(std::size_t slot_count, std::size_t unique) {
  missed_at_ = kNoSlot;
  slots_.reset();
  slot_count_ = 0;
  const std::size_t bytes = slot_count * sizeof(std::uint32_t);
  void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  // Fresh pages read as zero: every slot empty.
  slots_ = std::unique_ptr<std::uint32_t[], Unmap>(
      static_cast<std::uint32_t*>(mapped), Unmap{bytes});
  slot_count_ = slot_count;
  for (std::size_t i = 0; i < unique; ++i) {
    if (i + kAhead < unique) Prefetch(key(i + kAhead));
    std::size_t at = Home(key(i));
    while (slots_[at] != 0)
      if (++at == slot_count_) at = 0;
    slots_[at] = SlotValue(i);
  }
  Insert(unique);
}

void HeldMessages::Append(const MessageKey& key) {
  if ((count_ & kKeyBlockMask) == 0)
    blocks_.push_back(std::make_unique<MessageKey[]>(kKeyBlockMask + 1));
  blocks_[count_ >> kKeyBlockBits][count_ & kKeyBlockMask] = key;
  ++count_;
}

void HeldMessages::Index() {
  if (indexed_ == count_) return;
  const bool first = indexed_ == 0 && sorted_.size() == 0;
  // Past the tagged keys the slots hold the index alone.
  const bool untag = tagged_ && count_ > kTagged;
  if (untag) tagged_ = false;
  if (!Fits(count_, slot_count_) || untag)
    Rehash(Fits(count_, slot_count_) ? slot_count_ : SlotsFor(count_),
           indexed_);
  else
    Insert(indexed_);
  // The repeats dropped, a file's many keys need no table.
  if (first && count_ >= kSortedKeys) Sort();
}

void HeldMessages::Sort() {
  if (!sorted_.Take(&blocks_, count_)) return;  // kept as they are
  count_ = indexed_ = 0;
  slots_.reset();
  slot_count_ = 0;
  tagged_ = true;
  missed_at_ = kNoSlot;
}

bool HeldMessages::Add(const MessageKey& key) {
  Index();
  // Holds, just before, found it in neither.
  const bool missing = missed_at_ != kNoSlot && missed_ == key;
  if (!missing && sorted_.Holds(key)) return false;
  const bool untag = tagged_ && count_ + 1 > kTagged;
  if (untag) tagged_ = false;
  if (!Fits(count_ + 1, slot_count_))
    Rehash(GrownSlots(count_ + 1, slot_count_), count_);
  else if (untag)
    Rehash(slot_count_, count_);
  const std::size_t at =
      missed_at_ != kNoSlot && missed_ == key ? missed_at_ : SlotOf(key);
  missed_at_ = kNoSlot;
  if (slots_[at] != 0) return false;
  Append(key);
  slots_[at] = SlotValue(count_ - 1);
  indexed_ = count_;
  return true;
}

std::vector<MessageKey> HeldMessages::keys() const {
  std::vector<MessageKey> all;
  all.reserve(size());
  if (!ForEachKey(0, size(),
                  [&all](const MessageKey& key) { all.push_back(key); }))
    all.clear();
  return all;
}

void HeldMessages::clear() {
  sorted_.clear();
  blocks_.clear();
  slots_.reset();
  slot_count_ = 0;
  missed_at_ = kNoSlot;
  count_ = indexed_ = 0;
  tagged_ = true;
}

}  // namespace zv
