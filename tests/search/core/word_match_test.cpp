#include "search/core/word_match.h"

#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <cstdint>

#include "foundation/core/sjis_utf8.h"
#include "search/core/sjis_fold.h"
#include "support/core/sjis_fixture.h"

namespace zv {
namespace {

using test::Sjis;

TEST(SjisFold, WidthsAndLetterCaseReadAlike) {
  const SjisFolder& f = SjisFolder::Instance();
  EXPECT_EQ(f.Fold(Sjis("ＡＢＣ abc ABC")), "abc abc abc");
  EXPECT_EQ(f.Fold(Sjis("ｶﾞｿﾘﾝ")), f.Fold(Sjis("ガソリン")));
  EXPECT_EQ(f.Fold(Sjis("ｶﾞｿﾘﾝ")), "ガソリン");
  EXPECT_EQ(f.Fold(Sjis("①２")), "12");
  EXPECT_EQ(f.Fold(Sjis("機会")), "機会");
  EXPECT_EQ(f.Fold("\x8E"), "\xEF\xBF\xBD");  // a lead byte cut off
}

// Every character folds as ICU folds it alone, however the table is
// built: its decoded form (iconv's) normalized to NFKC case-folded.
TEST(SjisFold, EveryCharacterAsIcuFoldsItAlone) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFKCCasefoldInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  const auto icu_fold = [n](const std::string& utf8) {
    UErrorCode s = U_ZERO_ERROR;
    std::string out;
    n->normalize(icu::UnicodeString::fromUTF8(utf8), s).toUTF8String(out);
    return out;
  };
  const SjisFolder& f = SjisFolder::Instance();
  std::vector<std::string> chars;
  for (unsigned b = 0x20; b < 0x100; ++b)
    if (!IsSjisLead(static_cast<unsigned char>(b)))
      chars.emplace_back(1, static_cast<char>(b));
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead)
    if (IsSjisLead(static_cast<unsigned char>(lead)))
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
        if (IsSjisTrail(static_cast<unsigned char>(trail)))
          chars.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  int folded = 0;
  for (const std::string& c : chars) {
    const std::string utf8 = SjisToUtf8(c);
    if (utf8.starts_with("\xEF\xBF\xBD")) continue;  // no character
    ++folded;
    EXPECT_EQ(f.Fold(c), icu_fold(utf8)) << utf8;
  }
  EXPECT_GT(folded, 7000);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

std::vector<std::pair<std::size_t, std::size_t>> Where(
    const WordMatcher& m, std::string_view utf8_line, std::size_t w = 0) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (const MatchRange& r : m.Find(Sjis(utf8_line), w))
    out.emplace_back(r.begin, r.end);
  return out;
}

TEST(WordMatch, OnCharacterBoundariesOnly) {
  struct Case {
    const char* word;
    bool exact;
    const char* line;
    std::vector<std::pair<std::size_t, std::size_t>> at;  // Shift-JIS bytes
  };
  const Case cases[] = {
      // 機 is 0x8B 0x40: its trail byte is "@".
      {"@", false, "機会", {}},
      {"@", true, "機会", {}},
      {"@", true, "機@", {{2, 3}}},
      // ソ is 0x83 0x5C, its trail byte a backslash; 表 is 0x95 0x5C.
      {"\\", true, "ソ表\\", {{4, 5}}},
      // ア (0x83 0x41) after ｱ... "A" stands in ア's trail byte.
      {"A", false, "アA", {{2, 3}}},
      // ° is 0x81 0x8B: "°@" holds the bytes of 機 across a boundary.
      {"機", true, "°@", {}},
      {"機", false, "°@", {}},
      {"ＡＴ", false, "ATコマンド at ａｔ", {{0, 2}, {11, 13}, {14, 18}}},
      {"カナ", false, "ｶﾅとカナ", {{0, 2}, {4, 8}}},
      {"ガソリン", false, "ｶﾞｿﾘﾝ", {{0, 5}}},
      {"ｶﾞｿﾘﾝ", false, "ガソリン", {{0, 8}}},
      {"カ", false, "ｶﾞ", {}},  // ｶﾞ is one character, ガ
      {"ＡＴ", true, "ATコマンド", {}},
      {"abc", false, "ABCABC", {{0, 3}, {3, 6}}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto m = WordMatcher::Make({c.word}, c.exact, &error);
    ASSERT_TRUE(m.has_value()) << error;
    EXPECT_EQ(Where(*m, c.line), c.at) << c.word << " in " << c.line;
    // Every set of anchors has one in every line that holds the word.
    if (!c.at.empty()) {
      for (const auto& set : m->anchor_sets(0)) {
        bool anchored = false;
        for (const std::string& a : set)
          anchored |= Sjis(c.line).find(a) != std::string::npos;
        EXPECT_TRUE(anchored) << c.word << " in " << c.line;
      }
    }
  }
}

// Where the folded word stands in the folded line, starting and ending
// a character, from the left and not overlapping, in the line's bytes.
std::vector<std::pair<std::size_t, std::size_t>> FoldedPlaces(
    const std::string& word, const std::string& line) {
  const SjisFolder& f = SjisFolder::Instance();
  const std::string w = f.Fold(word);
  FoldedText t;
  f.Fold(line, &t);
  const auto char_at = [&t](std::size_t at) {
    return std::find(t.starts.begin(), t.starts.end(), at) - t.starts.begin();
  };
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t at = t.text.find(w); at != std::string::npos;) {
    const auto first = char_at(at), last = char_at(at + w.size());
    const auto n = static_cast<std::ptrdiff_t>(t.starts.size());
    if (first < n && last < n) {
      out.emplace_back(t.sources[static_cast<std::size_t>(first)],
                       t.sources[static_cast<std::size_t>(last)]);
      at = t.text.find(w, at + w.size());
    } else {
      at = t.text.find(w, at + 1);
    }
  }
  return out;
}

// Words written in few ways are matched by those ways' bytes, not by
// folding each line: the places must be the folded word's, on random
// lines of the characters that fold alike, kana that take a mark or do
// not, marks alone, and trail bytes that look like leads or like ASCII.
TEST(WordMatch, WaysOfWritingAWordStandWhereTheFoldedWordDoes) {
  const std::vector<std::string> pieces = {
      Sjis("モ"), Sjis("ﾓ"),  Sjis("デ"), Sjis("ﾃ"), "\xDE",     "\xDF",
      Sjis("ム"), Sjis("ﾑ"),  Sjis("㌘"), Sjis("ｶ"), Sjis("ガ"), "f",
      "\x83",     "\x80",     Sjis("機"), "@",       "a",        Sjis("テ"),
      Sjis("グ"), Sjis("ラ"), "A",        "b",       Sjis("ａ"), Sjis("Ｂ")};
  const char* words[] = {"モデム", "ﾓﾃﾞﾑ", "デム", "ム",     "テ",   "ﾃﾞ", "ガ",
                         "ｶﾞ",     "ム゛", "モ@",  "グラム", "ラム", "Ab"};
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (const char* word : words) {
    std::string error;
    const auto m = WordMatcher::Make({word}, false, &error);
    ASSERT_TRUE(m.has_value()) << error;
    const std::string sjis = Sjis(word);
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
      std::string line;
      const std::uint32_t n = next() % 12;
      for (std::uint32_t k = 0; k < n; ++k)
        line += next() % 4 == 0 ? sjis : pieces[next() % pieces.size()];
      std::vector<std::pair<std::size_t, std::size_t>> got;
      for (const MatchRange& r : m->Find(line, 0))
        got.emplace_back(r.begin, r.end);
      const auto want = FoldedPlaces(sjis, line);
      found += !want.empty();
      ASSERT_EQ(got, want) << word << " in " << ::testing::PrintToString(line);
      ASSERT_EQ(m->Holds(line, 0), !want.empty());
    }
    EXPECT_GT(found, 100) << word;
  }
}

TEST(WordMatch, WordsThatCannotBeSearched) {
  std::string error;
  EXPECT_FALSE(WordMatcher::Make({"😀"}, false, &error).has_value());
  EXPECT_NE(error.find("Shift-JIS"), std::string::npos);
  EXPECT_FALSE(WordMatcher::Make({""}, true, &error).has_value());
}

TEST(WordMatch, AllWordsMarkedInOrderAndMerged) {
  std::string error;
  const auto m = WordMatcher::Make({"オフ", "フ会", "案内"}, false, &error);
  ASSERT_TRUE(m.has_value());
  std::vector<std::pair<std::size_t, std::size_t>> all;
  for (const MatchRange& r : m->FindAll(Sjis("【ｵﾌ会】ご案内")))
    all.emplace_back(r.begin, r.end);
  // ｵﾌ (2..4) and ﾌ会 (3..6) overlap: one mark.
  EXPECT_EQ(all, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 6},
                                                                   {10, 14}}));
}

}  // namespace
}  // namespace zv
