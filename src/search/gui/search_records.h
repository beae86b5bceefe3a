// The results of a search as the desktop keeps them: per result a short
// record of what its list line shows and what choosing it opens (the
// file's place among those searched, the header date, token and title,
// and the matched word's bytes), packed one after another in large
// blocks, instead of whole results with their lines and match ranges.
// The files are searched in parallel; the records stand in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/core/search_run.h"

namespace zv {
struct Settings;
}

namespace zv::gui {

class SearchRecords {
 public:
  // A result's fields, Shift-JIS, as the search gave them; valid until
  // the next search or Clear.
  struct Record {
    std::string_view path;
    std::string_view header_date;
    std::string_view token;
    std::string_view title;
    std::string_view word;  // the first word found, as its line writes it
  };

  // Replaces the records with those of a search of `jobs` parts at once,
  // with the piece and memory sizes of `sizes` (its format and write are
  // the records' own).
  SearchReport Search(const Settings& settings, const ArchiveQuery& query,
                      const WordMatcher& words, int jobs,
                      const SearchProgress& progress = {},
                      SearchOutput sizes = {});
  void Clear();

  std::size_t size() const { return rows_.size(); }
  Record At(std::size_t row) const;
  // Its list line: date, token and title apart by TABs (theirs blanked).
  static std::string ListLine(const Record& record);

 private:
  void Take(std::string_view output);
  void Keep(std::string_view record);

  std::vector<std::string> paths_;   // the files, by their place
  std::vector<std::string> blocks_;  // the records, whole in each block
  // Where each record starts: its block above 32 bits, its offset below.
  std::vector<std::uint64_t> rows_;
  std::string carry_;  // the start of a record the output cut
};

}  // namespace zv::gui
