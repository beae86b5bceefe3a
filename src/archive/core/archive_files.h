// Which accumulation files the archive commands read. Every keyword
// entry (mail 1, board and other 1 to their counts) names its files by
// its template: the template's "yy", "mm" and "dd" pairs (the ones the
// scanners expand) stand for any two digits, and every file of the
// accumulation directory that fits is one month (or day) of the entry.
// Files named on the command line are taken as they are.
//
// Months are counted as year * 12 + month - 1 with two-digit years
// 69 to 99 as 1969 to 1999 and 00 to 68 as 2000 to 2068.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/core/keyword_sets.h"
#include "store/core/archive_messages.h"

#include "foundation/core/clock.h"

namespace zv {

struct Settings;

// "YYMM" as a month count; nullopt unless four digits with a month of
// 01 to 12.
std::optional<int> ParseYymm(std::string_view text);

struct ArchiveQuery {
  std::optional<KeywordSet> kind;  // one set only
  std::optional<int> from, to;     // months, both ends included
  std::vector<std::string> files;  // given files instead of the entries'
};

struct ArchiveFile {
  std::string path;
  std::optional<KeywordSet> kind;  // the entry's set; none for a given file
  int entry = 0;                   // the entry's number; 0 for a given file
  std::string entry_title;         // Shift-JIS; empty for a given file
  // The month its name tells (a template with "yy" and "mm"); nullopt
  // when the name tells none, then the months of its headers decide.
  std::optional<int> month;
};

// The name a template gives for some date, with the digits of its
// pairs: the month it tells, or nullopt when the name does not fit.
// A template without "yy" and "mm" fits its one name, with no month
// (returned as nullopt in `month`).
struct TemplateFit {
  bool fits = false;
  std::optional<int> month;
};
TemplateFit FitTemplate(std::string_view name_template, std::string_view name);

// The files of the query in entry order (mail, board, other; within an
// entry by month, then name). A file that two entries name is read once,
// for the first. Given files keep their order; with from or to, a file
// whose name tells a month outside them is left out.
std::vector<ArchiveFile> FindArchiveFiles(const Settings& settings,
                                          const ArchiveQuery& query);

// True when a message whose header carries date_text (MM/DD/YY) lies in
// the query's months; a date that does not read as one is kept.
bool HeaderDateInRange(const ArchiveQuery& query, std::string_view date_text);

// True when a message of the file is one the query asks for: of its set
// (when it names one) and, where the file's name tells no month, of its
// months by the header's date.
bool MessageWanted(const ArchiveQuery& query, const ArchiveFile& file,
                   const ArchiveMessage& message);

}  // namespace zv
