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
  // The top bits of the low 64 choose the first slot (scaled to the
  // table), the top 8 of the high ones are kept in it: keys alike there
  // differ only where a probe must read the key itself.
  const MessageKey base{0xab00000000000001u, 0x0000000000000400u};
  struct Case {
    const char* name;
    MessageKey other;
  };
  const Case cases[] = {
      {"same slot and tag, high bits below the tag differ",
       {0xab00000000000002u, base.low}},
      {"same high, low differs below every table's bits",
       {base.high, base.low ^ 1}},
      {"same tag, low differs below the first slots' bits",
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
  // 5,000 keys whose top low bits fall on 16 first slots, tags on 2
  // values:
  // long runs of probes, each key found and each told from the others,
  // while the table grows and the keys fill more than one block.
  HeldMessages held;
  std::vector<MessageKey> keys;
  for (std::uint64_t i = 0; i < 5000; ++i)
    keys.push_back({(i & 1) << 56 | i, (i % 16) << 60 | i});
  for (const MessageKey& k : keys) ASSERT_TRUE(held.Add(k));
  EXPECT_EQ(held.size(), keys.size());
  EXPECT_EQ(held.keys(), keys);
  for (std::size_t i = 0; i < keys.size(); i += 97) {
    EXPECT_FALSE(held.Add(keys[i]));
    // The same bits but one: never held.
    EXPECT_FALSE(held.Holds({keys[i].high ^ 4, keys[i].low}));
    EXPECT_FALSE(held.Holds({keys[i].high, keys[i].low ^ (1ull << 62)}));
    EXPECT_FALSE(held.Holds({keys[i].high, keys[i].low ^ (1ull << 20)}));
  }
  held.clear();
  EXPECT_EQ(held.size(), 0u);
  EXPECT_FALSE(held.Holds(keys[0]));
  EXPECT_TRUE(held.Add(keys[1]));
  EXPECT_EQ(held.keys(), (std::vector<MessageKey>{keys[1]}));
}

TEST(HeldMessages, AppendedKeysAreTestedAtOnceAsIfAdded) {
  // A file's keys appended, repeats among them and of keys added
  // before, on few first slots and over several blocks: Index keeps the
  // first of each in its order, as Add one by one would have, and the
  // table takes further keys through its growths. A file of many keys
  // read into an empty table is kept sorted: it must answer the same,
  // its keys in the order they were read.
  const auto crowded = [](std::uint64_t n) {
    return MessageKey{(n & 1) << 56 | n, (n % 256) << 56 | n};
  };
  // The top bits of the high 64 name a sorted key's bucket: these
  // spread over all of them, and every 64th shares one with the next.
  const auto spread = [](std::uint64_t n) {
    const std::uint64_t h =
        n % 64 == 0 ? (n + 1) * 0x9e3779b97f4a7c15u : n * 0x9e3779b97f4a7c15u;
    return MessageKey{h ^ (n % 64 == 0), (n % 256) << 56 | n};
  };
  struct Case {
    const char* name;
    std::uint64_t added;     // keys added before
    std::uint64_t appended;  // a third of them repeats
    MessageKey (*key_of)(std::uint64_t);
    bool sorted;
  };
  const Case cases[] = {
      {"into an empty table", 0, 9000, +crowded, false},
      {"after keys added", 3000, 9000, +crowded, false},
      {"many into an empty table: sorted", 0, 120000, +spread, true},
      {"many after keys added: not sorted", 3000, 120000, +spread, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto key_of = c.key_of;
    HeldMessages held;
    HeldMessages one_by_one;
    for (std::uint64_t n = 0; n < c.added; ++n) {
      held.Add(key_of(n));
      one_by_one.Add(key_of(n));
    }
    for (std::uint64_t i = 0; i < c.appended; ++i) {
      // Every third a repeat of an earlier one, some of those added.
      const std::uint64_t n = i % 3 == 2 ? i / 2 : c.added / 2 + i;
      held.Append(key_of(n));
      one_by_one.Add(key_of(n));
    }
    held.Append({0, 0});
    held.Append({0, 0});
    one_by_one.Add({0, 0});
    held.Index();
    if (c.sorted) {
      ASSERT_GE(one_by_one.size(), HeldMessages::kSortedKeys);
    }
    EXPECT_EQ(held.size(), one_by_one.size());
    EXPECT_EQ(held.keys(), one_by_one.keys());
    const std::uint64_t past = c.added / 2 + c.appended + 3000;
    for (std::uint64_t n = 0; n < past; n += 7) {
      EXPECT_EQ(held.Holds(key_of(n)), one_by_one.Holds(key_of(n))) << n;
      MessageKey near = key_of(n);
      near.high ^= 1;
      EXPECT_EQ(held.Holds(near), one_by_one.Holds(near)) << n;
    }
    for (std::uint64_t n = past; n < past + 8000; ++n)
      ASSERT_EQ(held.Add(key_of(n)), one_by_one.Add(key_of(n))) << n;
    for (std::uint64_t n = 0; n < past; n += 13)
      ASSERT_EQ(held.Add(key_of(n)), one_by_one.Add(key_of(n))) << n;
    EXPECT_FALSE(held.Add({0, 0}));
    EXPECT_EQ(held.keys(), one_by_one.keys());
    // Emptied, it starts again from nothing.
    held.clear();
    EXPECT_EQ(held.size(), 0u);
    EXPECT_FALSE(held.Holds(key_of(1)));
    EXPECT_TRUE(held.Add(key_of(1)));
    EXPECT_EQ(held.keys(), (std::vector<MessageKey>{key_of(1)}));
  }
}

TEST(HeldMessages, KeysOfAFullMonthThroughBothKindsOfGrowth) {
  // Digest-like keys added one by one past the size where the table
  // stops doubling and grows by smaller steps: every key is held once,
  // in its order, and a key differing in one bit is not.
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  HeldMessages held;
  std::vector<MessageKey> keys(300000);
  for (MessageKey& k : keys) {
    k = {next(), next()};
    ASSERT_TRUE(held.Add(k));
  }
  ASSERT_EQ(held.size(), keys.size());
  EXPECT_EQ(held.keys(), keys);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_FALSE(held.Add(keys[i]));
    ASSERT_FALSE(held.Holds({keys[i].high, keys[i].low ^ (1ull << (i % 64))}));
  }
}

}  // namespace
}  // namespace zv::test
