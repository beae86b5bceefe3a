/*
 * Turns an archive query into the list of files to read, then tells for a single message whether
 * the query wants it. An entry's template becomes a byte pattern in which marks stand for digits,
 * and the names in its directory are matched against that pattern. Months travel as plain counts,
 * so a range check is an integer comparison. The month filter has two stages: a month told by the
 * file name settles it for the whole file, otherwise the header date of each message does.
 */
#include "archive/core/archive_files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "foundation/core/clock.h"
#include "settings/core/date_templates.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

// Bytes that stand for the digits of a pair in a marked template.
constexpr char kYearMark = '\x01';
constexpr char kMonthMark = '\x02';
constexpr char kDayMark = '\x03';

// The template with its pairs replaced as the expansion replaces them
// (each first occurrence, in the order yy, mm, dd) by marks.
std::string MarkPairs(std::string_view name_template) {
  std::string name(name_template);
  const std::pair<const char*, char> pairs[] = {
      {"yy", kYearMark}, {"mm", kMonthMark}, {"dd", kDayMark}};
  for (const auto& [pair, mark] : pairs) {
    const std::size_t at = name.find(pair);
    // Two mark bytes replace the two letters, so the pattern keeps the length of the names it
    // stands for: MAILyymm.ADD stays 12 bytes, like MAIL9506.ADD.
    if (at != std::string::npos) name.replace(at, 2, 2, mark);
  }
  return name;
}

// A name against a template whose pairs are marked.
TemplateFit FitMarked(std::string_view marked, std::string_view name) {
  TemplateFit fit;
  if (marked.size() != name.size()) return fit;
  std::optional<int> yy, mm;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const char m = marked[i];
    if (m == kYearMark || m == kMonthMark || m == kDayMark) {
      const int value = TwoDigitsAt(name, i);
      if (value < 0) return fit;
      if (m == kYearMark) yy = value;
      if (m == kMonthMark) mm = value;
      // Marks stand in twos, so this and the loop's own step pass both digits just read.
      ++i;
      continue;
    }
    if (m != name[i]) return fit;
  }
  fit.fits = true;
  // A name with 13 in the month's place still fits but tells no month, which leaves the choice to
  // the header dates. 95 and 06 give 1995 * 12 + 6 - 1 = 23945.
  if (yy && mm && *mm >= 1 && *mm <= 12)
    fit.month = FullYear(*yy) * 12 + *mm - 1;
  return fit;
}

bool InRange(const ArchiveQuery& query, int month) {
  return (!query.from || month >= *query.from) &&
         (!query.to || month <= *query.to);
}

bool MonthKept(const ArchiveQuery& query, const std::optional<int>& month) {
  return !month || InRange(query, *month);
}

// The files of one entry's template in the accumulation directory.
void AddEntryFiles(const Settings& settings, const ArchiveQuery& query,
                   KeywordSet kind, int n, const std::string& entry_line,
                   std::set<std::string>& seen,
                   std::vector<ArchiveFile>& files) {
  const EntryFields fields = EntryFieldsOf(kind, entry_line);
  if (fields.file_template.empty()) return;
  // Pairs are marked before the directory is joined on, so a "yy" in the accumulation directory's
  // own path stays literal.
  const std::string marked = JoinPath(settings.accumulation_directory,
                                      MarkPairs(fields.file_template));
  const std::size_t slash = marked.rfind('/');
  const std::string dir = marked.substr(0, slash);
  const std::string name_template = marked.substr(slash + 1);
  // Pairs that fell into a folder of the template are not looked for.
  if (dir.find_first_of("\x01\x02\x03") != std::string::npos) return;
  std::vector<ArchiveFile> found;
  std::error_code ec;
  // A directory that cannot be opened sets ec, and the entry then adds no files.
  std::filesystem::directory_iterator it(dir.empty() ? "/" : dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // An error code of its own lets a failed type query skip just this item, where ec would end
    // the listing.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = it->path().filename().string();
    const TemplateFit fit = FitMarked(name_template, name);
    if (!fit.fits) continue;
    if (!MonthKept(query, fit.month)) continue;
    const std::string path = JoinPath(dir, name);
    if (!seen.insert(path).second) continue;
    found.push_back({path, kind, n, fields.title, fit.month});
  }
  std::sort(found.begin(), found.end(),
            [](const ArchiveFile& a, const ArchiveFile& b) {
              // An empty optional compares less than a set one, so files without a month come
              // first.
              if (a.month != b.month) return a.month < b.month;
              return a.path < b.path;
            });
  files.insert(files.end(), found.begin(), found.end());
}

}  // namespace

std::optional<int> ParseYymm(std::string_view text) {
  const auto t = ParseDateTime(text, "YYMM");
  if (!t) return std::nullopt;
  return t->year * 12 + t->month - 1;
}

TemplateFit FitTemplate(std::string_view name_template, std::string_view name) {
  return FitMarked(MarkPairs(name_template), name);
}

std::vector<ArchiveFile> FindArchiveFiles(const Settings& settings,
                                          const ArchiveQuery& query) {
  std::vector<ArchiveFile> files;
  if (!query.files.empty()) {
    // Only the path is filled in; the query's set and months are not applied here, and the unset
    // month makes MessageWanted go by the header dates.
    for (const std::string& path : query.files) {
      ArchiveFile file;
      file.path = path;
      files.push_back(file);
    }
    return files;
  }
  const ProfileBatch keyword_file(settings.keyword_file);
  std::set<std::string> seen;
  const auto add_set = [&](KeywordSet kind, int count) {
    if (query.kind && *query.kind != kind) return;
    for (int n = 1; n <= count; ++n) {
      const auto line = ReadEntry(keyword_file, kind, n);
      if (line) AddEntryFiles(settings, query, kind, n, *line, seen, files);
    }
  };
  add_set(KeywordSet::kMail, 1);
  add_set(KeywordSet::kBoard, CountValue(settings.board_count));
  add_set(KeywordSet::kOther, CountValue(settings.other_count));
  return files;
}

bool HeaderDateInRange(const ArchiveQuery& query, std::string_view date_text) {
  if (!query.from && !query.to) return true;
  // MM/DD/YY; a date whose month or year is unreadable is kept.
  const int month = TwoDigitsAt(date_text, 0);
  const int yy = TwoDigitsAt(date_text, 6);
  if (month < 1 || month > 12 || yy < 0) return true;
  return InRange(query, FullYear(yy) * 12 + month - 1);
}

bool MessageWanted(const ArchiveQuery& query, const ArchiveFile& file,
                   const ArchiveMessage& message) {
  if (query.kind && message.kind != query.kind) return false;
  // For a file with a month, FindArchiveFiles has already checked the range, so a differing header
  // date does not drop the message.
  return file.month || HeaderDateInRange(query, message.header_date);
}

}  // namespace zv
