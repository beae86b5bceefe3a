#include "search/core/search_run.h"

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

// The message at a header offset as a result, when the query wants it
// and a line of it holds a word. Its bytes when the fast pass had them,
// else the reader reads it.
std::optional<SearchResult> ResultAt(ArchiveReader& reader,
                                     const ArchiveQuery& query,
                                     const ArchiveFile& file,
                                     const WordMatcher& words,
                                     std::uint64_t header_offset,
                                     std::string_view bytes) {
  ArchiveMessage message;
  if (!bytes.empty())
    message = MessageFromBytes(bytes, header_offset);
  else if (!reader.SeekAhead(header_offset) || !reader.Next(&message))
    return std::nullopt;
  if (!MessageWanted(query, file, message)) return std::nullopt;
  for (const std::string& line : message.lines) {
    auto matches = words.FindAll(line);
    if (matches.empty()) continue;
    const MessageFields fields = DeriveMessageFields(message);
    SearchResult result;
    result.file = file;
    result.header_offset = header_offset;
    result.header_date = message.header_date;
    result.token = fields.token;
    result.title = fields.title;
    result.line = line;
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
    const MessageFound take = [&](std::uint64_t at, std::string_view bytes) {
      if (auto result = ResultAt(reader, query, file, words, at, bytes)) {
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
