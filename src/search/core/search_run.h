// A search of the archive: every message of the query's files that holds
// every word, in file order, with the first line where a word stands;
// the files one after another, or several at once with their output
// still in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/core/archive_files.h"
#include "foundation/core/user_interface.h"
#include "search/core/word_match.h"

namespace zv {

struct Settings;

struct SearchResult {
  ArchiveFile file;
  std::uint64_t header_offset = 0;
  std::string header_date;  // MM/DD/YY
  std::string token;        // Shift-JIS, as the title list shows them
  std::string title;
  std::string line;                 // the first line where a word stands
  std::vector<MatchRange> matches;  // the words in that line
};

struct SearchReport {
  long matches = 0;
  long files = 0;                         // files read
  std::vector<MessageBoxRequest> errors;  // files that could not be read
  bool no_files = false;                  // the query found no file
};

using SearchFound = std::function<void(const SearchResult&)>;
// Bytes read of all files so far, and their total.
using SearchProgress = std::function<void(std::uint64_t, std::uint64_t)>;

SearchReport RunSearch(const Settings& settings, const ArchiveQuery& query,
                       const WordMatcher& words, const SearchFound& found,
                       const SearchProgress& progress = {});

// The output of a search of several parts of the files at once, each a
// run of whole messages of about `piece_bytes` of a file: `format`
// appends a result's text to a part's output (on the thread searching
// that part); `write` gets every part's output, in file order, in
// pieces, one call at a time. A part ahead of the one being written
// keeps up to `kept_in_memory` bytes of output in memory, the rest in a
// temporary file until its turn; no more parts are searched ahead of it
// than there are threads.
struct SearchOutput {
  std::function<void(const SearchResult&, std::string*)> format;
  std::function<void(std::string_view)> write;
  std::size_t kept_in_memory = 1 << 20;
  std::uint64_t piece_bytes = 4 << 20;
};

// `jobs` parts at once (at least 1, at most the parts); `progress` is
// called one call at a time, never during a `write` (a call due then is
// left out: the next one tells more).
SearchReport RunSearch(const Settings& settings, const ArchiveQuery& query,
                       const WordMatcher& words, const SearchOutput& output,
                       int jobs, const SearchProgress& progress = {});
// The same over files the caller listed (FindArchiveFiles): a result's
// file is one of them.
SearchReport RunSearchIn(const std::vector<ArchiveFile>& files,
                         const ArchiveQuery& query, const WordMatcher& words,
                         const SearchOutput& output, int jobs,
                         const SearchProgress& progress = {});

// The parts to search at once by default: one per processor, at most
// kMostDefaultSearchJobs.
inline constexpr int kMostDefaultSearchJobs = 8;
int DefaultSearchJobs();

MessageBoxRequest NoSearchFilesBox();

}  // namespace zv
