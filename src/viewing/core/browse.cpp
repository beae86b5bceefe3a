/*
 * Turns the settings and the keyword file into message-list lines, and a chosen entry line into
 * its title list. The title functions are layers: BuildTitleList collects what StreamTitleList
 * hands on, which in turn drops the start positions that StreamTitleStarts reports. There the
 * entry is resolved by OpenTitleList, the source is opened, the caller's opened callback runs, and
 * the titles follow as the scan meets them. ReadTitleAt later goes back to a single title, from
 * the source and header prefix kept in the TitleList and a packed start.
 */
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

// With counts of 2 boards and 1 other the lines are mail 1, board 1, board 2, other 1; a count of
// 0 adds no line of its kind.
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

namespace {

// The list without its lines, and the prefix its headers have.
std::optional<TitleList> OpenTitleList(const Settings& settings,
                                       std::string_view entry_line,
                                       ListMode mode, std::string* prefix) {
  const auto chosen = ParseEntryLine(entry_line);
  if (!chosen) return std::nullopt;
  TitleList list;
  list.kind = chosen->kind;
  const auto line =
      ReadEntry(settings.keyword_file, chosen->kind, chosen->number);
  // An entry missing from the keyword file does not end the browse: its fields are taken from an
  // empty line, and entry_present tells the caller.
  list.entry_present = line.has_value();
  const EntryFields fields =
      EntryFieldsOf(chosen->kind, line.value_or(std::string()));
  list.label = TitleListLabel(chosen->kind, mode, fields.title);
  // The mode picks the date that names the file, while the header prefix below gets the system
  // date in either mode.
  const std::string& date =
      mode == ListMode::Extracted ? settings.system_date : settings.base_date;
  list.source = JoinPath(settings.accumulation_directory,
                         ExpandDateTemplate(fields.file_template, date));
  *prefix = HeaderPrefix(chosen->kind, mode, settings.system_date);
  return list;
}

}  // namespace

namespace {

// Packing and unpacking share this width. Offset 100 with state 1 becomes 100 << 2 | 1 = 401; 401
// >> 2 gives 100 back and 401 & 3 gives 1. A state above 3 would spill into the offset.
constexpr TitleStart kStateBits = 2;

}  // namespace

bool StreamTitleStarts(const Settings& settings, std::string_view entry_line,
                       ListMode mode,
                       const std::function<bool(const TitleList&)>& opened,
                       const TakeTitleStart& take) {
  std::string prefix;
  auto list = OpenTitleList(settings, entry_line, mode, &prefix);
  if (!list) return false;
  // Set before opened runs, since a callback that copies the list needs the prefix for
  // ReadTitleAt.
  list->header_prefix = prefix;
  DosTextReader reader(kTextPieceLength);
  // An entry without a template names the directory, which never opens.
  list->source_opened = PathFits(list->source) && reader.Open(list->source);
  // The callback runs even when the source did not open, and stopping here still returns true;
  // false is kept for an entry line that does not parse.
  if (!opened(*list)) return true;
  if (!list->source_opened) return true;
  ScanFileTitles(reader, prefix,
                 [&](const TitleParts& parts, const TitleFileMark& mark) {
                   return take(parts, mark.offset << kStateBits |
                                          static_cast<TitleStart>(mark.state));
                 });
  return true;
}

bool StreamTitleList(const Settings& settings, std::string_view entry_line,
                     ListMode mode,
                     const std::function<bool(const TitleList&)>& opened,
                     const TakeTitle& take) {
  return StreamTitleStarts(
      settings, entry_line, mode, opened,
      [&](const TitleParts& parts, TitleStart) { return take(parts); });
}

std::optional<TitleParts> ReadTitleAt(const TitleList& list, TitleStart start) {
  DosTextReader reader(kTextPieceLength);
  if (!PathFits(list.source) || !reader.Open(list.source) ||
      !reader.Seek(start >> kStateBits))
    return std::nullopt;
  std::optional<TitleParts> found;
  const int state = static_cast<int>(start & ((1u << kStateBits) - 1));
  ScanTitlesFrom(ReaderPieces(reader), list.header_prefix, state,
                 [&](const TitleParts& parts, const TitleMark& mark) {
                   // Only the line that starts there: a file changed
                   // since the list was read gives none.
                   if (mark.piece == 0) found = parts;
                   // Ends the scan at the first title reported, whether it was accepted or not.
                   return false;
                 });
  return found;
}

std::optional<TitleList> BuildTitleList(const Settings& settings,
                                        std::string_view entry_line,
                                        ListMode mode) {
  std::optional<TitleList> built;
  std::vector<TitleParts> titles;
  if (!StreamTitleList(
          settings, entry_line, mode,
          [&](const TitleList& list) {
            // The list is a local of StreamTitleStarts, so it is copied. As opened runs before
            // each true return, built holds a value when the titles are moved in below.
            built = list;
            return true;
          },
          [&](const TitleParts& parts) {
            titles.push_back(parts);
            return true;
          }))
    return std::nullopt;
  built->titles = std::move(titles);
  return built;
}

std::string DisplayFilePath(const Settings& settings) {
  return JoinPath(settings.work_directory, kDisplayFileName);
}

}  // namespace zv
