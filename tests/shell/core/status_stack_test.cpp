#include "shell/core/status_stack.h"

#include <set>

#include <gtest/gtest.h>

namespace zv {
namespace {

struct Windows {
  std::set<WindowId> live;
  int ready_loads = 0;
  StatusWindowStack stack{[this](WindowId h) { return live.count(h) > 0; },
                          [this] {
                            ++ready_loads;
                            return std::string("Ready");
                          }};
};

TEST(StatusWindowStack, TopLiveWindowReceivesTexts) {
  Windows w;
  w.live = {1, 2};
  EXPECT_EQ(w.stack.Current(), 0u);
  EXPECT_TRUE(w.stack.Push(1));
  EXPECT_TRUE(w.stack.Push(2));
  EXPECT_EQ(w.stack.Current(), 2u);
  // A window destroyed on top falls away; the one below takes over.
  w.live.erase(2);
  EXPECT_EQ(w.stack.Current(), 1u);
  EXPECT_EQ(w.stack.top(), 0);
  w.live.erase(1);
  EXPECT_EQ(w.stack.Current(), 0u);
  EXPECT_EQ(w.stack.top(), -1);
}

TEST(StatusWindowStack, PushingAgainMovesToTopWithoutDuplicate) {
  Windows w;
  w.live = {1, 2};
  w.stack.Push(1);
  w.stack.Push(2);
  w.stack.Push(1);
  EXPECT_EQ(w.stack.top(), 1);
  EXPECT_EQ(w.stack.Current(), 1u);
  w.stack.Remove(1);
  EXPECT_EQ(w.stack.Current(), 2u);
  w.stack.Remove(7);  // not on the stack: nothing changes
  EXPECT_EQ(w.stack.top(), 0);
}

TEST(StatusWindowStack, RefusesInvalidWindowsAndAFullStack) {
  Windows w;
  for (WindowId h = 1; h <= 11; ++h) w.live.insert(h);
  EXPECT_FALSE(w.stack.Push(0));
  EXPECT_FALSE(w.stack.Push(99));  // not a window
  for (WindowId h = 1; h <= 10; ++h) EXPECT_TRUE(w.stack.Push(h)) << h;
  EXPECT_FALSE(w.stack.Push(11));
  EXPECT_EQ(w.stack.Current(), 10u);
  // A dead entry below the top is purged on the next push, making room.
  w.live.erase(3);
  EXPECT_TRUE(w.stack.Push(11));
  EXPECT_EQ(w.stack.Current(), 11u);
  EXPECT_EQ(w.stack.top(), 9);
}

TEST(StatusWindowStack, ReadyTextLoadedOnceOnFirstPush) {
  Windows w;
  w.live = {1};
  EXPECT_EQ(w.ready_loads, 0);
  w.stack.Push(1);
  w.stack.Remove(1);
  w.stack.Push(1);
  EXPECT_EQ(w.ready_loads, 1);
  EXPECT_EQ(w.stack.ready_text(), "Ready");
}

}  // namespace
}  // namespace zv
