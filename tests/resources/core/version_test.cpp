/*
 * Counts the dots in the program version: 1.2.3 passes, 1.2 fails.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "resources/core/version.h"

TEST(Version, IsMajorMinorPatch) {
  const std::string_view v = zv::ProgramVersion();
  EXPECT_EQ(2, std::count(v.begin(), v.end(), '.'));
}
