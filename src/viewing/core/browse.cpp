#include "viewing/core/browse.h"

#include "foundation/core/dos_text.h"
#include "settings/core/date_templates.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"
#include "store/core/title_lines.h"
#include "viewing/core/display_file.h"

namespace zv {

namespace {

std::string TitleOf(const ProfileBatch& keyword_file, KeywordSet kind, int n) {
  const auto line = ReadEntry(keyword_file, kind, n);
  return line ? EntryFieldsOf(kind, *line).title : std::string();
}

}  // namespace

std::string EntryLineFor(const Settings& settings, KeywordSet kind, int n) {
  return MessageListLine(kind, n,
                         TitleOf(ProfileBatch(settings.keyword_file), kind, n));
}

std::vector<std::string> BuildMessageListLines(const Settings& settings) {
  std::vector<std::string> lines;
  // The keyword file is read once for the whole list.
  const ProfileBatch keyword_file(settings.keyword_file);
  auto add = [&](KeywordSet kind, int n) {
    lines.push_back(MessageListLine(kind, n, TitleOf(keyword_file, kind, n)));
  };
  add(KeywordSet::kMail, 1);
  const int boards = CountValue(settings.board_count);
  for (int j = 1; j <= boards; ++j) add(KeywordSet::kBoard, j);
  const int others = CountValue(settings.other_count);
  for (int j = 1; j <= others; ++j) add(KeywordSet::kOther, j);
  return lines;
}

std::optional<TitleList> BuildTitleList(const Settings& settings,
                                        std::string_view entry_line,
                                        ListMode mode) {
  const auto chosen = ParseEntryLine(entry_line);
  if (!chosen) return std::nullopt;
  TitleList list;
  list.kind = chosen->kind;
  const auto line =
      ReadEntry(settings.keyword_file, chosen->kind, chosen->number);
  list.entry_present = line.has_value();
  const EntryFields fields =
      EntryFieldsOf(chosen->kind, line.value_or(std::string()));
  list.label = TitleListLabel(chosen->kind, mode, fields.title);
  const std::string& date =
      mode == ListMode::Extracted ? settings.system_date : settings.base_date;
  list.source = JoinPath(settings.accumulation_directory,
                         ExpandDateTemplate(fields.file_template, date));
  DosTextReader reader(kTextPieceLength);
  // An entry without a template names the directory, which never opens.
  if (!PathFits(list.source) || !reader.Open(list.source)) return list;
  list.source_opened = true;
  list.titles =
      ScanTitleParts(ReaderPieces(reader),
                     HeaderPrefix(chosen->kind, mode, settings.system_date));
  return list;
}

std::string DisplayFilePath(const Settings& settings) {
  return JoinPath(settings.work_directory, kDisplayFileName);
}

}  // namespace zv
