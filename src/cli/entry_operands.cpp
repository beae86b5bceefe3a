/*
 * Reads KIND by exact comparison with the sets' own words, and N as one to three plain digits:
 * "007" gives 7, while "000", "+5" and "1000" give nothing.
 */
#include "cli/entry_operands.h"

namespace zv::cli {

std::optional<KeywordSet> KindOf(const std::string& word) {
  for (KeywordSet set :
       {KeywordSet::kMail, KeywordSet::kBoard, KeywordSet::kOther})
    if (word == SetWord(set)) return set;
  return std::nullopt;
}

std::optional<int> EntryNumberOf(const std::string& text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace zv::cli
