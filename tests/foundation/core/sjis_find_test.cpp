#include "foundation/core/sjis_find.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

constexpr auto npos = std::string_view::npos;

// Shift-JIS fixtures: "ロ" 83 8D, "グ" 83 4F, "ア" 83 41, "今" 8D A1.
const std::string kRo = "\x83\x8d";
const std::string kGu = "\x83\x4f";
const std::string kA = "\x83\x41";
const std::string kIma = "\x8d\xa1";

TEST(SjisFind, MatchesOnlyOnCharacterBoundaries) {
  struct Case {
    const char* name;
    std::string text, word;
    std::size_t from, expected;
  };
  const Case cases[] = {
      {"Ascii", "abc abc", "abc", 1, 4},
      {"Kanji", "x" + kRo + kGu, kGu, 0, 3},
      // "ログ" = 83 8D 83 4F: the bytes 8D 83 are no character of it.
      {"TrailAndLeadIsNoMatch", kRo + kGu, "\x8d\x83", 0, npos},
      // "今" (8D A1) is found only where it stands, not across "ロ" + A1.
      {"HalfWordIsNoMatch", kRo + "\xa1" + kIma, kIma, 0, 3},
      // An ASCII trail byte ('A' 0x41 of "ア") never matches alone.
      {"AsciiTrail", kA + "A", "A", 0, 2},
      {"LeadWithoutTrail", "\x83\n" + std::string("A"), "\nA", 0, 1},
      {"EmptyWord", "abc", "", 0, npos},
      {"FromPastTheEnd", "abc", "a", 9, npos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindSjis(c.text, c.word, c.from), c.expected);
  }
}

TEST(SjisFind, LastMatchBeforeALimit) {
  const std::string text = kRo + "a" + kRo + kGu + kRo;
  EXPECT_EQ(FindLastSjis(text, kRo), 7u);
  EXPECT_EQ(FindLastSjis(text, kRo, 7), 3u);
  EXPECT_EQ(FindLastSjis(text, kRo, 3), 0u);
  EXPECT_EQ(FindLastSjis(text, kRo, 0), npos);
  EXPECT_EQ(FindLastSjis(text, "\x8d\x83"), npos);
}

TEST(SjisFind, FitLengthLeavesALastLeadByteOut) {
  EXPECT_EQ(SjisFitLength("abc", 127), 3u);
  EXPECT_EQ(SjisFitLength("ab" + kRo, 3), 2u);
  EXPECT_EQ(SjisFitLength("a" + kRo, 3), 3u);
  EXPECT_EQ(SjisFitLength("ab\x83", 3), 2u) << "a lead byte at the end";
  EXPECT_EQ(SjisFitLength("\x83", 5), 1u);
}

}  // namespace
}  // namespace zv
