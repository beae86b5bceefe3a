// Accumulation files where one word stands in most messages, for the
// tests of the desktop search: three months of mail and of one board,
// `messages` each; two of every three messages hold the word, spelt
// モデム or ﾓﾃﾞﾑ, in the title or in the body's second line, and every
// message names its month and number in its body ("m2n17"); every
// seventh title holds a TAB, and titles are long (a search's output of
// a file is then more than a part's piece of it read back).
#pragma once

#include <string>
#include <vector>

#include "archive/core/archive_fixture.h"
#include "search/core/search_run.h"

namespace zv::test {

inline void WriteManyResults(ArchiveWorkspace* w, int messages) {
  for (int month = 1; month <= 3; ++month) {
    const std::string mm = "0" + std::to_string(month);
    std::string mail, board;
    for (int n = 1; n <= messages; ++n) {
      const std::string spelling = n % 2 ? "モデム" : "ﾓﾃﾞﾑ";
      const std::string mark =
          "m" + std::to_string(month) + "n" + std::to_string(n);
      std::string title =
          (n % 7 ? "題 " : "題\t") + mark + " " + std::string(60, '.');
      std::string body = "本文 " + mark + "\n";
      if (n % 3 == 1) title += spelling;
      if (n % 3 == 2) body += "二行目に" + spelling + "\n";
      const std::string date = mm + "/15/95";
      mail += StoredMail(date, std::to_string(n), "GCA01234 山田", title, body);
      board += StoredBoard("---<<Message", date, "#" + std::to_string(n) + " x",
                           "森", title, body);
    }
    w->dir.Write("MAIL95" + mm + ".ADD", mail);
    w->dir.Write("MSG195" + mm + ".ADD", board);
  }
}

// What the search of one file after another finds, in its order.
inline std::vector<SearchResult> FoundOneByOne(const Settings& settings,
                                               const WordMatcher& words) {
  std::vector<SearchResult> found;
  RunSearch(settings, {}, words,
            [&](const SearchResult& r) { found.push_back(r); });
  return found;
}

}  // namespace zv::test
