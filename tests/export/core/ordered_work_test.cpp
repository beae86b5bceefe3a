#include "export/core/ordered_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

struct Item {
  int number = 0;
  std::string text;  // made on a worker
};

// Whatever the workers, every item is taken once, in the order produced,
// with what its worker made of it; a take that ends the work takes
// nothing after it, and the items under way are waited for (no worker
// is left on an item that is gone).
TEST(RunOrdered, TakesEveryItemInOrderAndStopsWhereTakeEnds) {
  const struct {
    std::size_t workers;
    int items;
    int stop_at;  // -1: never
  } cases[] = {
      {0, 0, -1},    {0, 1000, -1},      {0, 1000, 17},  {1, 5, -1},
      {3, 0, -1},    {3, 100000, -1},    {3, 100000, 0}, {3, 100000, 5000},
      {6, 777, 776}, {6, 100000, 99999},
  };
  for (const auto& c : cases) {
    int produced = 0;
    std::vector<int> taken;
    bool right = true;
    const bool whole = RunOrdered<Item>(
        c.workers,
        [&](Item& item) {
          if (produced == c.items) return false;
          item.number = produced++;
          return true;
        },
        [](Item& item) { item.text = std::to_string(item.number * 3); },
        [&](Item& item) {
          right = right && item.text == std::to_string(item.number * 3);
          taken.push_back(item.number);
          return item.number != c.stop_at;
        });
    const int expected = c.stop_at < 0 ? c.items : c.stop_at + 1;
    EXPECT_EQ(whole, c.stop_at < 0) << c.workers << " " << c.items;
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(expected)) << c.workers;
    for (int i = 0; i < expected; ++i) ASSERT_EQ(taken[i], i) << c.workers;
    EXPECT_TRUE(right) << c.workers << " " << c.items;
  }
}

}  // namespace
}  // namespace zv
