/*
 * Checks the text rules behind the directory dialogs: cutting a chosen file's path at its last
 * slash, refusing a leading star, and turning the after-run flag into a radio index.
 */
#include "dialogs/core/directory_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(DirectoryRules, TakesTheChosenFilesDirectory) {
  EXPECT_EQ("/home/u/log", DirectoryOfChosenFile("/home/u/log/KZ950612.LOG"));
  EXPECT_EQ("", DirectoryOfChosenFile("/KZ950612.LOG"));  // the root
  EXPECT_EQ("/a", DirectoryOfChosenFile("/a/NODOT"));
}

TEST(DirectoryRules, RefusesOnlyALeadingStar) {
  EXPECT_TRUE(IsStorableDirectory("/tmp/x*"));
  EXPECT_TRUE(IsStorableDirectory(""));  // the root
  EXPECT_FALSE(IsStorableDirectory("*"));
  EXPECT_FALSE(IsStorableDirectory("*tmp"));
}

TEST(DirectoryRules, SelectsTheAfterRunRadioByTheFirstCharacter) {
  struct Case {
    const char* flag;
    int index;
  } cases[] = {{"1", 0},  {"2", 1}, {"3", 2},  {"3x", 2},
               {"4", -1}, {"", -1}, {"0", -1}, {"x1", -1}};
  // Only the first character counts, so "3x" gives 2 like "3"; -1 stands for no radio.
  for (const Case& c : cases)
    EXPECT_EQ(c.index, AfterRunRadioIndex(c.flag)) << c.flag;
}

}  // namespace
}  // namespace zv
