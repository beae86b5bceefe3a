#include "dialogs/core/keyword_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

TEST(KeywordListModel, KeepsLinesInByteOrderAndSelectsTheTop) {
  KeywordListModel m({"9,b", "10,a", "0010,c", "0009,d", "\x83\x41,e", "A,f"});
  // Compared as text: "10" before "9"; Shift-JIS lead bytes above ASCII.
  EXPECT_EQ((Lines{"0009,d", "0010,c", "10,a", "9,b", "A,f", "\x83\x41,e"}),
            m.lines());
  EXPECT_EQ(0, m.selected());
  EXPECT_EQ("0009,d", m.current_line());
  EXPECT_TRUE(m.can_change());
}

TEST(KeywordListModel, EmptyListHasNoSelection) {
  KeywordListModel m({});
  EXPECT_EQ(-1, m.selected());
  EXPECT_FALSE(m.can_change());
  EXPECT_TRUE(m.can_add());
  m.DeleteSelected();  // nothing to delete
  EXPECT_EQ(0u, m.count());
  m.Commit("0000,T", false);
  EXPECT_EQ(1u, m.count());
  EXPECT_EQ(0, m.selected());
  EXPECT_TRUE(m.can_change());
}

TEST(KeywordListModel, DeletingFollowsTheSelectionRules) {
  KeywordListModel m({"1", "2", "3", "4"});
  m.Select(3);
  m.DeleteSelected();  // the bottom line: the new bottom is selected
  EXPECT_EQ(2, m.selected());
  EXPECT_EQ("3", m.current_line());
  m.Select(1);
  m.DeleteSelected();  // a middle line: the index shows the next line
  EXPECT_EQ(1, m.selected());
  EXPECT_EQ("3", m.current_line());
  EXPECT_EQ((Lines{"1", "3"}), m.lines());
  m.DeleteSelected();
  m.DeleteSelected();
  EXPECT_EQ(0u, m.count());
  EXPECT_EQ(-1, m.selected());
  EXPECT_FALSE(m.can_change());
}

TEST(KeywordListModel, AChangedLineMovesAndTheSelectionFollows) {
  KeywordListModel m({"0001,a", "0002,b", "0003,c"});
  m.Select(0);
  m.Commit("0009,a", true);
  EXPECT_EQ((Lines{"0002,b", "0003,c", "0009,a"}), m.lines());
  EXPECT_EQ(2, m.selected());
  EXPECT_EQ("0009,a", m.current_line());
  // Two entries with the same No. are both kept, ordered by the rest.
  m.Commit("0002,a", false);
  EXPECT_EQ((Lines{"0002,a", "0002,b", "0003,c", "0009,a"}), m.lines());
  EXPECT_EQ(0, m.selected());
}

TEST(KeywordListModel, HoldsAtMost999Lines) {
  Lines lines;
  for (int i = 0; i < 999; ++i) lines.push_back(std::to_string(1000 + i));
  KeywordListModel m(lines);
  EXPECT_FALSE(m.can_add());
  m.Commit("x", false);
  EXPECT_EQ(999u, m.count());
  // A change is still possible on a full list.
  m.Commit("0", true);
  EXPECT_EQ(999u, m.count());
  EXPECT_EQ("0", m.lines().front());
}

}  // namespace
}  // namespace zv
