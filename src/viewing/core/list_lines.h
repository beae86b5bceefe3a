// The lines of the two message lists and the label and title source of
// the title list, from plain values (the keyword entries, dates and the
// accumulation directory), so that they need no window.
//
// A message-list line: kind word, TAB, entry number, ":", TAB, title.
// Its text travels to the title list as the chosen entry line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/core/keyword_sets.h"

namespace zv {

enum class ListMode { Extracted, Accumulated };

// Values a message list leaves behind for the title list it opens, and
// the title list for its "表示"; the message list keeps them.
struct ViewingValues {
  ListMode mode = ListMode::Extracted;
  std::string chosen_entry_line;  // at most 255 bytes
  std::string title_source;       // path of the accumulation file
  std::string chosen_title_line;  // at most 255 bytes
};

// "ﾒｰﾙ\t1:\t" + title (and "ﾒｯｾｰｼﾞ", "ﾌﾘｰ"). Not cut.
std::string MessageListLine(KeywordSet kind, int number,
                            std::string_view title);

struct ChosenEntry {
  KeywordSet kind = KeywordSet::kMail;
  int number = 0;
};

// Kind word up to the first TAB, compared over each word's length; the
// number is the decimal value of at most 3 digits after that TAB up to
// ":". nullopt for a line that names no kind.
std::optional<ChosenEntry> ParseEntryLine(std::string_view entry_line);

// The label of the title list (cut at 127 bytes on a character
// boundary): title, or "メッセージ：" / "任意指定：" + title, then
// "　【抽出】" or "　【累積】".
std::string TitleListLabel(KeywordSet kind, ListMode mode,
                           std::string_view title);

// "---<<Mail" (Message, Other), with the system date for the extracted
// list.
std::string HeaderPrefix(KeywordSet kind, ListMode mode,
                         std::string_view system_date);

}  // namespace zv
