// The working state of a board or other keyword list dialog: the entry
// lines kept in ascending byte order (Shift-JIS compared bytewise), the
// selected line and the line the detail dialog works on. Nothing here
// touches a file; the list dialog stores `lines()` in order on "設定".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/core/keyword_sets.h"

namespace zv {

// The count keys hold three digits (kMaxSetEntries): a 1000th entry
// would not survive a restart.

inline constexpr const char* kSetFullError = "これ以上登録できません";

class KeywordListModel {
 public:
  // The lines read from the keyword file, in any order; the top line is
  // selected when there is one.
  explicit KeywordListModel(std::vector<std::string> lines);

  const std::vector<std::string>& lines() const { return lines_; }
  // The working count: the number of lines listed.
  std::size_t count() const { return lines_.size(); }
  // -1 while the list is empty.
  int selected() const { return selected_; }
  const std::string& current_line() const { return current_; }

  bool can_change() const { return !lines_.empty(); }
  bool can_add() const { return lines_.size() < kMaxSetEntries; }

  void Select(int index);
  // Removes the selected line; the same index then shows the next line,
  // or the new bottom line when the bottom one went.
  void DeleteSelected();
  // The detail dialog's result: in change mode it replaces the selected
  // line, in add mode it is one more. It lands at its sorted place and
  // becomes the selection. Add mode does nothing when the set is full.
  void Commit(const std::string& line, bool change_mode);

 private:
  int Insert(const std::string& line);

  std::vector<std::string> lines_;
  int selected_ = -1;
  std::string current_;
};

}  // namespace zv
