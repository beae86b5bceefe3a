// The status window stack: up to 10 windows that can receive status
// texts; the top one that still exists gets every text. Windows are
// plain ids here; the caller says which ids are still windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zv {

using WindowId = std::uintptr_t;  // 0 is "no window"

class StatusWindowStack {
 public:
  static constexpr int kCapacity = 10;

  // is_window tells whether an id still names a live window;
  // load_ready gives the ready text (string 872), read on the first push.
  StatusWindowStack(std::function<bool(WindowId)> is_window,
                    std::function<std::string()> load_ready);

  // False when the stack is full or h is no window.
  bool Push(WindowId h);
  void Remove(WindowId h);
  // The top live window, or 0 when there is none.
  WindowId Current();

  const std::string& ready_text() const { return ready_; }
  int top() const { return top_; }

 private:
  void Purge();
  void Drop(const std::function<bool(WindowId)>& drop);

  std::function<bool(WindowId)> is_window_;
  std::function<std::string()> load_ready_;
  std::array<WindowId, kCapacity> entries_{};
  int top_ = -1;
  bool ready_loaded_ = false;
  std::string ready_ = "Ready";
};

}  // namespace zv
