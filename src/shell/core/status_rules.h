// Which text the status line shows: for a highlighted menu item and for
// the window under the mouse. Pure rules; the windows apply them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/status_stack.h"

namespace zv {

enum class StatusKind {
  Blank,    // the empty text (popup title, separator)
  Command,  // the string-table entry numbered by the id, or empty
  Ready,    // the ready text
};

struct StatusUpdate {
  StatusKind kind = StatusKind::Ready;
  int id = 0;  // for Command
};

// Status buffers hold 80 bytes: at most 79 bytes of text, cut at a
// character boundary so that no UTF-8 character is split.
inline constexpr std::size_t kStatusTextMax = 79;
std::string CutStatusText(std::string_view text);

// Menu flags of a menu selection.
inline constexpr std::uint16_t kMenuFlagPopup = 0x0010;
inline constexpr std::uint16_t kMenuFlagSeparator = 0x0800;
inline constexpr std::uint16_t kMenuFlagSysMenu = 0x2000;
inline constexpr std::uint16_t kMenuClosedFlags = 0xFFFF;

// menu_open is false when the selection reports "no menu" (handle 0).
StatusUpdate MenuSelectionStatus(int item_id, std::uint16_t flags,
                                 bool menu_open);

// What lies under the mouse.
enum class HoverKind {
  MainWindow,  // the main window's own area
  Dialog,      // a dialog or panel: toolbar background, status line, ...
  Control,     // a child control with an id (a toolbar button, ...)
  Other,       // anything else (a top-level window of another kind)
};

struct HoverTarget {
  WindowId window = 0;
  HoverKind kind = HoverKind::Other;
  int control_id = 0;
};

// Re-sets the text only when the mouse reaches another window than the
// one it last reacted to, so resting on a button never flickers.
class HoverTracker {
 public:
  std::optional<StatusUpdate> Enter(const HoverTarget& target);
  // Forget the last window (it was destroyed).
  void Forget(WindowId window) {
    if (last_ == window) last_ = 0;
  }
  // Forget whichever window it was: the next Enter shows its text again.
  void Reset() { last_ = 0; }

 private:
  WindowId last_ = 0;
};

}  // namespace zv
