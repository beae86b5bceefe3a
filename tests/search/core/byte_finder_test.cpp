#include "search/core/byte_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/core/sjis_fixture.h"

namespace zv {
namespace {

using test::Sjis;
using Places = std::vector<std::pair<std::size_t, std::size_t>>;

// Every place where a needle stands, by comparing at every byte.
Places Plain(const std::string& text, const std::vector<std::string>& needles) {
  Places found;
  for (std::size_t at = 0; at < text.size(); ++at)
    for (const std::string& n : needles)
      if (!n.empty() && text.compare(at, n.size(), n) == 0)
        found.emplace_back(at, n.size());
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

Places Found(const ByteFinder& finder, const std::string& text) {
  Places found;
  finder.Each(text.data(), text.data() + text.size(),
              [&](const char* at, std::size_t size) -> const char* {
                found.emplace_back(static_cast<std::size_t>(at - text.data()),
                                   size);
                return nullptr;
              });
  std::sort(found.begin(), found.end());
  return found;
}

TEST(ByteFinder, EveryPlaceOnEveryPassAndAtEveryEdge) {
  // Filler of common bytes (kana lead and trail bytes, letters) so that
  // neither a rare byte nor a pair is taken for granted.
  std::string filler;
  while (filler.size() < 300) filler += Sjis("ノートのパソコンABab");
  struct Case {
    const char* what;
    std::vector<std::string> needles;
  };
  const Case cases[] = {
      {"one kanji word", {Sjis("公民館")}},
      {"one common pair", {Sjis("ノー")}},
      {"both letter cases", {"mo", "MO", "mO", "Mo"}},
      {"letters beside other bytes", {"ab", "B" + Sjis("ノ")}},
      {"one byte", {"b"}},
      {"kana of both widths", {Sjis("モデ"), Sjis("ﾓﾃﾞ"), Sjis("ﾓデ")}},
      // Each by its rare byte (a trail byte, a half-width kana, a mark),
      // all in one pass.
      {"the forms of two characters",
       {Sjis("デ"), Sjis("ﾃﾞ"), Sjis("ム"), Sjis("ﾑ")}},
      {"a trail byte that looks like a lead", {Sjis("ム"), Sjis("ﾑ"), "\x80"}},
      {"many first bytes",
       {"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8", "i9", "j0", "k1", "l2",
        "m3", "n4", "o5", "p6", "q7", "r8", "s9"}},
      {"many second bytes",
       {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x0"}},
  };
  const ByteCounts counts = CountBytes(filler);
  for (const Case& c : cases) {
    for (const std::string& needle : c.needles) {
      // The needle at the text's first and last byte, across each
      // 64-byte step and in the bytes after the last whole step.
      for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{62},
                             std::size_t{63}, std::size_t{64}, std::size_t{127},
                             std::size_t{200}, filler.size() - needle.size()}) {
        for (std::size_t size : {filler.size(), std::size_t{64} + 20}) {
          std::string text = filler.substr(0, size);
          if (at + needle.size() > text.size()) continue;
          text.replace(at, needle.size(), needle);
          for (PiecePass pass :
               {PiecePass::kBytes, PiecePass::kSse2, PiecePass::kAvx2}) {
            if (!HasPiecePass(pass)) continue;
            const ByteFinder finder(c.needles, counts, pass);
            EXPECT_EQ(Found(finder, text), Plain(text, c.needles))
                << c.what << ", " << needle.size() << " bytes at " << at
                << " of " << text.size() << ", pass " << static_cast<int>(pass);
          }
        }
      }
    }
  }
}

TEST(ByteFinder, GoesOnWhereTheVisitorSays) {
  const std::string text = "ab ab ab\nab ab";
  // By pairs, and by the rare bytes of needles that overlap.
  const ByteFinder by_pairs({"ab"}, CountBytes(text));
  const ByteFinder by_rare_bytes({"ab", "b a"},
                                 CountBytes(std::string(4096, '.')));
  for (const ByteFinder* finder : {&by_pairs, &by_rare_bytes}) {
    std::vector<std::size_t> found;
    finder->Each(
        text.data(), text.data() + text.size(),
        [&](const char* at, std::size_t) -> const char* {
          // On from the line end, or from the text's end.
          found.push_back(static_cast<std::size_t>(at - text.data()));
          const void* lf = std::memchr(
              at, '\n',
              static_cast<std::size_t>(text.data() + text.size() - at));
          return lf ? static_cast<const char*>(lf) : text.data() + text.size();
        });
    EXPECT_EQ(found, (std::vector<std::size_t>{0, 9}));
  }
}

}  // namespace
}  // namespace zv
