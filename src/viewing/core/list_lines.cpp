/*
 * Builds the tab-separated rows of the message lists and reads a chosen row back into a kind and a
 * number. MessageListLine and ParseEntryLine rely on the same three kind words, so a change to a
 * word or a separator must suit both. The label and the header prefix depend on the kind too, and
 * on whether the list is extracted or accumulated.
 */
#include "viewing/core/list_lines.h"

#include "resources/core/sjis_texts.h"
#include "settings/core/keyword_sets.h"
#include "store/core/archive_messages.h"
#include "store/core/title_lines.h"

namespace zv {

namespace {

std::string_view KindWord(KeywordSet kind) {
  switch (kind) {
    case KeywordSet::kMail:
      return sjis::kKindMail;
    case KeywordSet::kBoard:
      return sjis::kKindMessage;
    case KeywordSet::kOther:
      return sjis::kKindFree;
  }
  return {};
}

}  // namespace

std::string MessageListLine(KeywordSet kind, int number,
                            std::string_view title) {
  std::string line(KindWord(kind));
  line += '\t';
  line += std::to_string(number);
  line += ":\t";
  line += title;
  return line;
}

std::optional<ChosenEntry> ParseEntryLine(std::string_view entry_line) {
  const std::size_t tab = entry_line.find('\t');
  const std::string_view word = entry_line.substr(0, tab);
  ChosenEntry entry;
  if (word.starts_with(sjis::kKindMail))
    entry.kind = KeywordSet::kMail;
  else if (word.starts_with(sjis::kKindMessage))
    entry.kind = KeywordSet::kBoard;
  else if (word.starts_with(sjis::kKindFree))
    entry.kind = KeywordSet::kOther;
  else
    return std::nullopt;
  // A line without a TAB can still name a kind; its number then stays 0.
  if (tab == std::string_view::npos) return entry;
  std::string_view rest = entry_line.substr(tab + 1);
  rest = rest.substr(0, rest.find(':'));
  // Digits are gathered from the left: "12" gives 1, then 12. Reading stops after three, so "1234"
  // gives 123; an empty or non-numeric field gives 0.
  for (std::size_t i = 0; i < rest.size() && i < 3; ++i) {
    if (rest[i] < '0' || rest[i] > '9') break;
    entry.number = entry.number * 10 + (rest[i] - '0');
  }
  return entry;
}

std::string TitleListLabel(KeywordSet kind, ListMode mode,
                           std::string_view title) {
  std::string label;
  if (kind == KeywordSet::kBoard) label = sjis::kMessageLabel;
  if (kind == KeywordSet::kOther) label = sjis::kOtherLabel;
  label += title;
  label += mode == ListMode::Extracted ? sjis::kExtractedSuffix
                                       : sjis::kAccumulatedSuffix;
  // The suffix is added before the cut, so an overlong title costs the label its suffix first.
  return std::string(CutSjis(label, kListLineMax));
}

std::string HeaderPrefix(KeywordSet kind, ListMode mode,
                         std::string_view system_date) {
  std::string prefix(HeaderPrefixOf(kind));
  if (mode == ListMode::Extracted) prefix += system_date;
  return prefix;
}

}  // namespace zv
