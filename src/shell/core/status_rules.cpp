/*
 * Decides what the status line shows, without touching a window. Menu selections and mouse moves
 * are turned into a StatusUpdate, and CutStatusText limits a text to the buffer size.
 */
#include "shell/core/status_rules.h"

namespace zv {

std::string CutStatusText(std::string_view text) {
  if (text.size() <= kStatusTextMax) return std::string(text);
  // The text has at least 80 bytes here, so text[79] can be read. A three-byte character at bytes
  // 78 to 80 moves the end from 79 to 78 and is dropped whole.
  std::size_t end = kStatusTextMax;
  // Step back over continuation bytes to the start of a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return std::string(text.substr(0, end));
}

StatusUpdate MenuSelectionStatus(int item_id, std::uint16_t flags,
                                 bool menu_open) {
  // Must come first: 0xFFFF also contains the popup and separator bits, so the next test would
  // answer Blank for a closed menu.
  if (flags == kMenuClosedFlags && !menu_open) return {StatusKind::Ready, 0};
  if (flags & (kMenuFlagPopup | kMenuFlagSeparator))
    return {StatusKind::Blank, 0};
  return {StatusKind::Command, item_id};
}

std::optional<StatusUpdate> HoverTracker::Enter(const HoverTarget& target) {
  if (target.window == last_) return std::nullopt;
  last_ = target.window;
  if (target.kind == HoverKind::Control)
    return StatusUpdate{StatusKind::Command, target.control_id};
  return StatusUpdate{StatusKind::Ready, 0};
}

}  // namespace zv
