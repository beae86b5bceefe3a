// The table of held identities: a key is told by all its 128 bits,
// whatever bits it shares with another (its first slot, the bits a slot
// keeps of it), through every growth of the table, in the order added.
#include "store/core/held_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zv::test {
namespace {

TEST(HeldMessages, KeysSharingSlotBitsAreStillTwo) {
  // The low 64 bits choose the first slot, the top 8 of the high ones
  // are kept in it: keys alike there differ only where a probe must
  // read the key itself.
  const MessageKey base{0xab00000000000001u, 0x0000000000000400u};
  struct Case {
    const char* name;
    MessageKey other;
  };
  const Case cases[] = {
      {"same slot and tag, high bits below the tag differ",
       {0xab00000000000002u, base.low}},
      {"same high, low differs above every table size",
       {base.high, base.low | (std::uint64_t{1} << 63)}},
      {"same tag, low differs past the first slots' bits",
       {0xabffffffffffffffu, base.low + (std::uint64_t{1} << 40)}},
      {"all zero", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldMessages held;
    EXPECT_TRUE(held.Add(base));
    EXPECT_FALSE(held.Holds(c.other));
    EXPECT_TRUE(held.Add(c.other));
    EXPECT_FALSE(held.Add(base));
    EXPECT_FALSE(held.Add(c.other));
    EXPECT_TRUE(held.Holds(base));
    EXPECT_TRUE(held.Holds(c.other));
    EXPECT_EQ(held.keys(), (std::vector<MessageKey>{base, c.other}));
  }
}

TEST(HeldMessages, ManyKeysOnFewSlotsThroughEveryGrowth) {
  // 5,000 keys whose low bits fall on 16 first slots, tags on 2 values:
  // long runs of probes, each key found and each told from the others,
  // while the table grows and the keys fill more than one block.
  HeldMessages held;
  std::vector<MessageKey> keys;
  for (std::uint64_t i = 0; i < 5000; ++i)
    keys.push_back({(i & 1) << 56 | i, (i % 16) | i << 32});
  for (const MessageKey& k : keys) ASSERT_TRUE(held.Add(k));
  EXPECT_EQ(held.size(), keys.size());
  EXPECT_EQ(held.keys(), keys);
  for (std::size_t i = 0; i < keys.size(); i += 97) {
    EXPECT_EQ(held.key(i), keys[i]);
    EXPECT_FALSE(held.Add(keys[i]));
    // The same bits but one: never held.
    EXPECT_FALSE(held.Holds({keys[i].high ^ 4, keys[i].low}));
    EXPECT_FALSE(held.Holds({keys[i].high, keys[i].low ^ (1ull << 62)}));
  }
  held.clear();
  EXPECT_EQ(held.size(), 0u);
  EXPECT_FALSE(held.Holds(keys[0]));
  EXPECT_TRUE(held.Add(keys[1]));
  EXPECT_EQ(held.keys(), (std::vector<MessageKey>{keys[1]}));
}

}  // namespace
}  // namespace zv::test
