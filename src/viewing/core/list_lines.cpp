#include "viewing/core/list_lines.h"

#include "resources/core/sjis_texts.h"
#include "settings/core/keyword_sets.h"
#include "viewing/core/title_lines.h"
#include "viewing/core/viewing_texts.h"

namespace zv {

ViewingValues& SharedViewingValues() {
  static ViewingValues values;
  return values;
}

namespace {

std::string_view KindWord(EntryKind kind) {
  switch (kind) {
    case EntryKind::Mail:
      return sjis::kKindMail;
    case EntryKind::Board:
      return sjis::kKindMessage;
    case EntryKind::Other:
      return sjis::kKindFree;
  }
  return {};
}

}  // namespace

std::string MessageListLine(EntryKind kind, int number,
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
    entry.kind = EntryKind::Mail;
  else if (word.starts_with(sjis::kKindMessage))
    entry.kind = EntryKind::Board;
  else if (word.starts_with(sjis::kKindFree))
    entry.kind = EntryKind::Other;
  else
    return std::nullopt;
  if (tab == std::string_view::npos) return entry;
  std::string_view rest = entry_line.substr(tab + 1);
  rest = rest.substr(0, rest.find(':'));
  for (std::size_t i = 0; i < rest.size() && i < 3; ++i) {
    if (rest[i] < '0' || rest[i] > '9') break;
    entry.number = entry.number * 10 + (rest[i] - '0');
  }
  return entry;
}

EntryFields EntryFieldsOf(EntryKind kind, std::string_view entry_line) {
  // Board and other entries begin with SEQ, which is skipped.
  const std::size_t first = kind == EntryKind::Mail ? 0 : 1;
  const std::vector<std::string> fields = SplitEntryLine(entry_line, first + 3);
  return EntryFields{fields[first], fields[first + 2]};
}

std::string TitleListLabel(EntryKind kind, ListMode mode,
                           std::string_view title) {
  std::string label;
  if (kind == EntryKind::Board) label = sjis::kMessageLabel;
  if (kind == EntryKind::Other) label = sjis::kOtherLabel;
  label += title;
  label += mode == ListMode::Extracted ? sjis::kExtractedSuffix
                                       : sjis::kAccumulatedSuffix;
  return std::string(CutSjis(label, kListLineMax));
}

std::string HeaderPrefix(EntryKind kind, ListMode mode,
                         std::string_view system_date) {
  std::string prefix(kind == EntryKind::Mail    ? vtext::kMailHeader
                     : kind == EntryKind::Board ? vtext::kBoardHeader
                                                : vtext::kOtherHeader);
  if (mode == ListMode::Extracted) prefix += system_date;
  return prefix;
}

}  // namespace zv
