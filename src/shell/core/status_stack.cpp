/*
 * Keeps the windows that can receive status texts in a fixed array, with top_ as the index of the
 * newest, or -1 when empty. Push and Current clear out dead windows through Purge, which shares
 * the compacting loop in Drop with Remove.
 */
#include "shell/core/status_stack.h"

#include <utility>

#include "shell/core/status_rules.h"

namespace zv {

StatusWindowStack::StatusWindowStack(std::function<bool(WindowId)> is_window,
                                     std::function<std::string()> load_ready)
    : is_window_(std::move(is_window)), load_ready_(std::move(load_ready)) {}

void StatusWindowStack::Drop(const std::function<bool(WindowId)>& drop) {
  if (top_ >= kCapacity) top_ = kCapacity - 1;
  int kept = 0;
  for (int i = 0; i <= top_; ++i) {
    // Compacts in place and keeps the order; kept never passes i, so no unread entry is
    // overwritten.
    if (!drop(entries_[i])) entries_[kept++] = entries_[i];
  }
  for (int i = kept; i <= top_; ++i) entries_[i] = 0;
  // With nothing kept this gives -1, the empty state.
  top_ = kept - 1;
}

void StatusWindowStack::Purge() {
  Drop([this](WindowId h) { return h == 0 || !is_window_(h); });
}

void StatusWindowStack::Remove(WindowId h) {
  Drop([h](WindowId e) { return e == h; });
}

bool StatusWindowStack::Push(WindowId h) {
  if (!ready_loaded_) {
    ready_loaded_ = true;
    if (load_ready_) ready_ = CutStatusText(load_ready_());
  }
  // Removing h first keeps it from appearing twice and moves a known window to the top. Purging
  // before the capacity test lets dead windows make room.
  Remove(h);
  Purge();
  if (top_ + 1 >= kCapacity) return false;
  if (h == 0 || !is_window_(h)) return false;
  entries_[++top_] = h;
  return true;
}

WindowId StatusWindowStack::Current() {
  if (top_ < 0) return 0;
  const WindowId h = entries_[top_ < kCapacity ? top_ : kCapacity - 1];
  if (h != 0 && is_window_(h)) return h;
  Purge();
  return top_ < 0 ? 0 : entries_[top_];
}

}  // namespace zv
