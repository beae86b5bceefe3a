#include "export/core/hash_numbers.h"

#include <gtest/gtest.h>

#include <map>

#include "export/core/mail_threads.h"

namespace zv {
namespace {

// Keys alike in their low bits share a first slot; 0 is a key like any
// other; the table grows past many thousands without losing one.
TEST(HashNumbers, HoldsWhatANodeMapHolds) {
  HashNumbers table;
  std::map<std::uint64_t, std::uint32_t> want;
  const auto add = [&](std::uint64_t key, std::uint32_t number) {
    EXPECT_EQ(table.Add(key, number), want.emplace(key, number).second);
  };
  add(0, 7);
  for (std::uint32_t i = 0; i < 5000; ++i) add(std::uint64_t{i} << 40, i);
  for (std::uint32_t i = 0; i < 20000; ++i)
    add(0x9E3779B97F4A7C15ull * (i + 1), i);
  add(0, 8);  // held: the first number stays
  table.Set(std::uint64_t{3} << 40, 99);
  want[std::uint64_t{3} << 40] = 99;
  table.Set(12345, 1);
  want[12345] = 1;
  EXPECT_EQ(table.size(), want.size());
  for (const auto& [key, number] : want) {
    const std::uint32_t* found = table.Find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, number) << key;
  }
  EXPECT_EQ(table.Find(1), nullptr);
  EXPECT_EQ(HashNumbers().Find(0), nullptr);
}

// Every id comes back as it was given, the export's form kept in its
// bits and any other whole.
TEST(CompactIds, GiveBackEachIdExactly) {
  const std::string ids[] = {
      "<0000000000000000000000000000000a.mail@zorvik.invalid>",
      "<ffffffffffffffff0123456789abcdef.board@zorvik.invalid>",
      "<FFFFFFFFFFFFFFFF0123456789ABCDEF.board@zorvik.invalid>",
      "<0123456789abcdef0123456789abcdef>",
      "<0123456789abcdef0123456789abcde>",
      "<a>",
      "",
  };
  CompactIds table;
  std::vector<std::uint32_t> numbers;
  for (const std::string& id : ids) numbers.push_back(table.Add(id));
  for (std::size_t i = 0; i < numbers.size(); ++i)
    EXPECT_EQ(table.Text(numbers[i]), ids[i]);
}

}  // namespace
}  // namespace zv
