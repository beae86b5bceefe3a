#include "search/core/search_run.h"

#include <algorithm>

#include "archive/core/archive_messages.h"
#include "archive/core/message_fields.h"
#include "foundation/core/file_system.h"
#include "search/core/message_scan.h"

namespace zv {

namespace {

MessageBoxRequest UnreadableBox(std::string_view path) {
  MessageBoxRequest r;
  r.caption = "検索エラー";
  r.text = "累積ファイルが読めません：";
  r.appended = path;
  r.icon = MessageIcon::Exclamation;
  return r;
}

// The message the fast pass found, as a result when the query wants it:
// from its bytes when the fast pass had them (its first line with a word
// known), else as the reader reads it.
std::optional<SearchResult> ResultOf(ArchiveReader& reader,
                                     const ArchiveQuery& query,
                                     const ArchiveFile& file,
                                     const WordMatcher& words,
                                     const FoundMessage& found) {
  ArchiveMessage message;
  std::size_t first = 0;  // the line to look at first
  if (!found.bytes.empty()) {
    message = MessageFromBytes(found.bytes, found.header_offset);
    // Lines end with LF: count those before the first line with a word,
    // less the header line's.
    const auto before = found.bytes.substr(
        0, static_cast<std::size_t>(found.first_line - found.header_offset));
    const auto ends = static_cast<std::size_t>(
        std::count(before.begin(), before.end(), '\n'));
    first = ends > 0 ? ends - 1 : 0;
  } else if (!reader.SeekAhead(found.header_offset) || !reader.Next(&message)) {
    return std::nullopt;
  }
  if (!MessageWanted(query, file, message)) return std::nullopt;
  for (std::size_t i = first; i < message.lines.size(); ++i) {
    auto matches = words.FindAll(message.lines[i]);
    if (matches.empty()) continue;
    const MessageFields fields = DeriveMessageFields(message);
    SearchResult result;
    result.file = file;
    result.header_offset = found.header_offset;
    result.header_date = message.header_date;
    result.token = fields.token;
    result.title = fields.title;
    result.line = message.lines[i];
    result.matches = std::move(matches);
    return result;
  }
  return std::nullopt;
}

}  // namespace

MessageBoxRequest NoSearchFilesBox() {
  MessageBoxRequest r;
  r.caption = "検索エラー";
  r.text = "検索する累積ファイルがありません";
  r.icon = MessageIcon::Exclamation;
  return r;
}

SearchReport RunSearch(const Settings& settings, const ArchiveQuery& query,
                       const WordMatcher& words, const SearchFound& found,
                       const SearchProgress& progress) {
  SearchReport report;
  const std::vector<ArchiveFile> files = FindArchiveFiles(settings, query);
  report.no_files = files.empty();
  std::uint64_t total = 0;
  for (const ArchiveFile& file : files)
    total += FileSize(file.path).value_or(0);
  std::uint64_t done = 0;
  for (const ArchiveFile& file : files) {
    // The messages the fast pass finds are read at once by a reader of
    // their own, so nothing piles up however many match.
    ArchiveReader reader;
    const MessageFound take = [&](const FoundMessage& found_message) {
      if (auto result = ResultOf(reader, query, file, words, found_message)) {
        ++report.matches;
        found(*result);
      }
    };
    const BytesRead step = [&](std::uint64_t bytes) {
      if (progress) progress(done + bytes, total);
    };
    const bool read = reader.Open(file.path) &&
                      ScanFileForWords(file.path, words, take, step);
    if (!read || reader.failed()) {
      report.errors.push_back(UnreadableBox(file.path));
      continue;
    }
    done += reader.size();
    ++report.files;
  }
  return report;
}

}  // namespace zv
