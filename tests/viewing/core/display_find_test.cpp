/*
 * Checks the search for a word in a built display. Each test writes a log, builds the display and
 * its index from it, and searches from a byte offset in either direction. A match reports its line
 * and byte range, and its start is what the next search is reckoned from. Matches must begin on a
 * character boundary, and may run over the cut between two pieces of a long line.
 */
#include "viewing/core/display_find.h"

#include <gtest/gtest.h>

#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

const std::string kRo = "\x83\x8d";  // ロ
const std::string kGu = "\x83\x4f";  // グ

struct Display {
  std::string path;
  DisplayIndex index;
};

Display Build(const TempDir& dir, const std::string& log) {
  dir.Write("KZ.LOG", log);
  Display d{dir.File("DISPLAY.TMP"), {}};
  DisplayScroll scroll;
  EXPECT_TRUE(BuildLogDisplay(dir.File("KZ.LOG"), d.path, {&scroll, &d.index}));
  return d;
}

// Going on forward takes the last match's begin + 1. Going backward takes begin itself, since a
// match starting at from is left out.
DisplayFindResult Find(const Display& d, std::string_view word,
                       std::uint64_t from, FindDirection direction) {
  return FindInDisplay(d.path, d.index, word, from, direction);
}

TEST(DisplayFind, NextAndPreviousOnCharacterBoundaries) {
  TempDir dir;
  // Line 0 holds 8D 83 only across "ログ"; line 2 is the long line of
  // two pieces, and the word stands across their boundary.
  const std::string long_line = std::string(125, 'x') + "key" + "z";
  const Display d =
      Build(dir, kRo + kGu + "\r\nkey one\r\n" + long_line + "\r\nkey\r\n");
  ASSERT_EQ(d.index.lines(), 5);
  EXPECT_EQ(Find(d, "\x8d\x83", 0, FindDirection::Forward).status,
            FindStatus::NotFound);

  const auto first = Find(d, "key", 0, FindDirection::Forward);
  ASSERT_EQ(first.status, FindStatus::Found);
  EXPECT_EQ(first.match.line, 1);
  EXPECT_EQ(first.match.begin, 6u);
  EXPECT_EQ(first.match.end, 9u);
  const auto across =
      Find(d, "key", first.match.begin + 1, FindDirection::Forward);
  ASSERT_EQ(across.status, FindStatus::Found);
  EXPECT_EQ(across.match.line, 2) << "begins in the first piece";
  EXPECT_EQ(across.match.begin, 15u + 125u);
  const auto last =
      Find(d, "key", across.match.begin + 1, FindDirection::Forward);
  EXPECT_EQ(last.match.line, 4);
  EXPECT_EQ(Find(d, "key", last.match.begin + 1, FindDirection::Forward).status,
            FindStatus::NotFound);

  EXPECT_EQ(
      Find(d, "key", last.match.begin, FindDirection::Backward).match.begin,
      across.match.begin);
  EXPECT_EQ(
      Find(d, "key", across.match.begin, FindDirection::Backward).match.begin,
      first.match.begin);
  EXPECT_EQ(Find(d, "key", first.match.begin, FindDirection::Backward).status,
            FindStatus::NotFound);
  // An offset far past the end is accepted and searches from the end.
  EXPECT_EQ(Find(d, kGu, 9999, FindDirection::Backward).match.line, 0);
}

TEST(DisplayFind, MatchesAcrossReadingBlocks) {
  TempDir dir;
  // Lines of double-byte text past the 1 MiB block, a match at each end
  // and one that straddles where a block ends.
  std::string log = "first " + kRo + kGu + "\r\n";
  // Each filler line holds the first half of the word and then a line end, a near miss.
  const std::string filler = std::string(60, 'a') + kRo + "\r\n";
  while (log.size() < (1u << 20) - 3) log += filler;
  log += kRo + kGu + "\r\n";
  while (log.size() < (5u << 19)) log += filler;
  log += "end " + kRo + kGu + "\r\n";
  const Display d = Build(dir, log);
  std::vector<std::int64_t> forward;
  // begin + 1 falls on the trail byte 0x8D, so the search must find the character boundary again
  // before it compares.
  for (auto r = Find(d, kRo + kGu, 0, FindDirection::Forward);
       r.status == FindStatus::Found;
       r = Find(d, kRo + kGu, r.match.begin + 1, FindDirection::Forward))
    forward.push_back(r.match.line);
  ASSERT_EQ(forward.size(), 3u);
  EXPECT_EQ(forward.front(), 0);
  EXPECT_EQ(forward.back(), d.index.lines() - 1);
  std::vector<std::int64_t> backward;
  // Matches arrive last first; putting each in front gives the order of the forward list.
  for (auto r = Find(d, kRo + kGu, UINT64_MAX, FindDirection::Backward);
       r.status == FindStatus::Found;
       r = Find(d, kRo + kGu, r.match.begin, FindDirection::Backward))
    backward.insert(backward.begin(), r.match.line);
  EXPECT_EQ(backward, forward);
}

TEST(DisplayFind, EmptyWordsAndMissingFiles) {
  TempDir dir;
  const Display d = Build(dir, "abc\r\n");
  EXPECT_EQ(Find(d, "", 0, FindDirection::Forward).status,
            FindStatus::NotFound);
  // The index is valid here, so the result comes from the missing file alone and differs from
  // NotFound.
  EXPECT_EQ(
      FindInDisplay(dir.File("GONE"), d.index, "abc", 0, FindDirection::Forward)
          .status,
      FindStatus::Unreadable);
}

}  // namespace
}  // namespace zv
