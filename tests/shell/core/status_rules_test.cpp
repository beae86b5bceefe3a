/*
 * Checks the rules that decide what the status line shows, and the main menu's data, without
 * opening a window. Menu selections and pointer moves are turned into updates holding a kind and,
 * for commands, an id. The hover tests share one tracker whose answers depend on the targets
 * entered before, so the order of their steps matters.
 */
#include "shell/core/status_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/core/commands.h"
#include "shell/core/menu_data.h"

namespace zv {
namespace {

TEST(MenuSelectionStatus, FollowsTheFlags) {
  struct Case {
    int id;
    std::uint16_t flags;
    // The first and last rows have the same id and flags, so only this value separates Ready from
    // Blank.
    bool menu_open;
    StatusKind kind;
  } cases[] = {
      {0, kMenuClosedFlags, false, StatusKind::Ready},  // menu closed
      {0, kMenuFlagPopup, true, StatusKind::Blank},     // popup title
      {0, kMenuFlagSeparator, true, StatusKind::Blank},
      {kCmdExtract, 0, true, StatusKind::Command},
      {0xF060, kMenuFlagSysMenu, true, StatusKind::Command},
      // All flags set on an open menu still mark a popup title.
      {0, kMenuClosedFlags, true, StatusKind::Blank},
  };
  for (const Case& c : cases) {
    const StatusUpdate u = MenuSelectionStatus(c.id, c.flags, c.menu_open);
    EXPECT_EQ(u.kind, c.kind) << c.flags;
    // Ready and Blank rows are judged by their kind alone.
    if (c.kind == StatusKind::Command) {
      EXPECT_EQ(u.id, c.id);
    }
  }
}

TEST(HoverTracker, ResetsOnlyWhenAnotherWindowWasPassed) {
  HoverTracker t;
  const HoverTarget exit_button{5, HoverKind::Control, kCmdExit};
  const HoverTarget toolbar{4, HoverKind::Dialog, 0};
  const HoverTarget main_window{1, HoverKind::MainWindow, 0};

  auto u = t.Enter(exit_button);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->kind, StatusKind::Command);
  EXPECT_EQ(u->id, kCmdExit);
  EXPECT_FALSE(t.Enter(exit_button));  // same button again: no re-set

  u = t.Enter(toolbar);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->kind, StatusKind::Ready);
  // Passing over the toolbar made the button a new target again, so it reacts although it did not
  // just before.
  EXPECT_TRUE(t.Enter(exit_button));

  u = t.Enter(main_window);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->kind, StatusKind::Ready);
  u = t.Enter(HoverTarget{9, HoverKind::Other, 0});
  ASSERT_TRUE(u);
  EXPECT_EQ(u->kind, StatusKind::Ready);

  // Without this, entering window 9 twice in a row would give no update, as with the button above.
  t.Forget(9);  // the window went away: entering again reacts
  EXPECT_TRUE(t.Enter(HoverTarget{9, HoverKind::Other, 0}));
}

TEST(CutStatusText, KeepsAtMost79BytesWithoutSplittingACharacter) {
  EXPECT_EQ(CutStatusText("Ready"), "Ready");
  const std::string ascii(100, 'a');
  EXPECT_EQ(CutStatusText(ascii).size(), 79u);
  // 79 bytes would end inside the 27th character, so the cut falls back to 26 × 3 = 78.
  std::string kana;
  for (int i = 0; i < 30; ++i) kana += "ア";  // 3 bytes each
  const std::string cut = CutStatusText(kana);
  EXPECT_EQ(cut.size(), 78u);
  EXPECT_EQ(cut, kana.substr(0, 78));
}

TEST(MainMenuData, PopupsAndSeparatorsInOrder) {
  const auto menu = MainMenuData();
  // The loop below indexes titles and ids by the menu's size, so any other size must stop the test
  // first.
  ASSERT_EQ(menu.size(), 5u);
  const char* titles[] = {"ﾌｧｲﾙ", "編集", "表示", "ｵﾌﾟｼｮﾝ", "ﾍﾙﾌﾟ"};
  // A 0 stands for a separator, so its position is compared along with the command ids.
  const std::vector<std::vector<int>> ids = {
      {10057, 10064, 10082, 0, 10059},
      {10062, 10080},
      {10058, 10061, 10063, 10081},
      {10067, 10068, 10069, 0, 10070, 10071, 10072},
      {10060, 10073, 0, 10074, 0, 10075},
  };
  for (std::size_t p = 0; p < menu.size(); ++p) {
    EXPECT_EQ(menu[p].title, titles[p]);
    std::vector<int> got;
    for (const MenuItemData& item : menu[p].items) got.push_back(item.id);
    EXPECT_EQ(got, ids[p]) << titles[p];
  }
}

}  // namespace
}  // namespace zv
