/*
 * Keeps a sorted list of lines with one selection. Additions pass through Insert, whose returned
 * index Commit hands to Select, so that selected_ and current_ change together.
 */
#include "dialogs/core/keyword_list_model.h"

#include <algorithm>

namespace zv {

// std::string compares as unsigned bytes, which is the order wanted here.
KeywordListModel::KeywordListModel(std::vector<std::string> lines) {
  for (std::string& line : lines) Insert(line);
  if (!lines_.empty()) Select(0);
}

int KeywordListModel::Insert(const std::string& line) {
  // Equal lines keep their arrival order.
  const auto at = std::upper_bound(lines_.begin(), lines_.end(), line);
  const auto placed = lines_.insert(at, line);
  return static_cast<int>(placed - lines_.begin());
}

void KeywordListModel::Select(int index) {
  // An index out of range leaves the selection as it was.
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  selected_ = index;
  current_ = lines_[static_cast<std::size_t>(index)];
}

void KeywordListModel::DeleteSelected() {
  if (selected_ < 0) return;
  lines_.erase(lines_.begin() + selected_);
  if (lines_.empty()) {
    selected_ = -1;
    return;
  }
  // With five lines and index 4 deleted, min(4, 3) selects the new bottom line.
  Select(std::min(selected_, static_cast<int>(lines_.size()) - 1));
}

void KeywordListModel::Commit(const std::string& line, bool change_mode) {
  if (change_mode && selected_ >= 0) {
    // The old line goes first so that the new index is counted without it; a replacement does not
    // grow the list, so a full set can still be changed.
    lines_.erase(lines_.begin() + selected_);
  } else if (!can_add()) {
    return;
  }
  Select(Insert(line));
}

}  // namespace zv
