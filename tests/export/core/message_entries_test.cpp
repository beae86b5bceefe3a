/*
 * Checks the index that tells which messages several files hold, so that each is taken once. The
 * order of calls matters: StartFile and Add for each file, then Seal, and only then Find, TitlesOf
 * and Take on a second reading.
 */
#include "export/core/message_entries.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zv {
namespace {

TEST(MessageEntries, MessagesStoredTwiceAreFoundAndTakenOnce) {
  // Hashes spread over every bucket and ones that share their first
  // bits; every third is stored by both files.
  std::mt19937_64 random(7);
  std::vector<std::uint64_t> hashes;
  for (int i = 0; i < 5000; ++i) hashes.push_back(random());
  // These 40 differ in their lowest six bits only; the two values added after them are the ends of
  // the 64-bit range.
  for (std::uint64_t low = 0; low < 40; ++low)
    hashes.push_back(0xABCD000000000000ULL | low);
  hashes.push_back(0);
  hashes.push_back(~std::uint64_t{0});
  const std::string first = "\x83\x81\x81\x5B\x83\x8B", second = "board";
  MessageEntries entries;
  entries.StartFile(first);
  for (const std::uint64_t h : hashes) entries.Add(h);
  entries.StartFile(second);
  std::set<std::uint64_t> twice;
  for (std::size_t i = 0; i < hashes.size(); i += 3) {
    entries.Add(hashes[i]);
    twice.insert(hashes[i]);
  }
  entries.Seal();
  // The second reading starts at the first file again. A message held by both must list both
  // titles in the order the files were added, and only its first Take succeeds.
  entries.StartFile(first);
  std::vector<std::string> titles;
  for (const std::uint64_t h : hashes) {
    SCOPED_TRACE(h);
    const MessageEntries::Stored stored = entries.Find(h);
    EXPECT_EQ(stored.several != MessageEntries::kOnce, twice.count(h) == 1);
    entries.TitlesOf(stored, &titles);
    if (twice.count(h)) {
      EXPECT_EQ(titles, (std::vector<std::string>{first, second}));
      EXPECT_TRUE(entries.Take(stored));
      EXPECT_FALSE(entries.Take(stored));
    } else {
      EXPECT_EQ(titles, std::vector<std::string>{first});
      EXPECT_TRUE(entries.Take(stored));
    }
  }
  EXPECT_EQ(entries.Find(12345).several, MessageEntries::kOnce);
}

TEST(MessageEntries, NothingStoredTwiceFindsNothing) {
  MessageEntries entries;
  entries.StartFile("a");
  entries.Add(1);
  entries.Seal();
  EXPECT_EQ(entries.Find(1).several, MessageEntries::kOnce);
  EXPECT_EQ(entries.Find(2).several, MessageEntries::kOnce);
}

}  // namespace
}  // namespace zv
