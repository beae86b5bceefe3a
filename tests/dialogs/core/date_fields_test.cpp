/*
 * Checks both directions between a month/day/year text and its three fields: splitting the text
 * into strings, and joining strings back only when each is one or two ASCII digits.
 */
#include "dialogs/core/date_fields.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(DateFields, SplitsTheDateTextIntoYearMonthDay) {
  const DateFields f = SplitDateFields("06/12/95");
  EXPECT_EQ("95", f.year);
  EXPECT_EQ("06", f.month);
  EXPECT_EQ("12", f.day);
  // A run of "/" is one separator; missing parts stay empty.
  const DateFields g = SplitDateFields("06//12");
  EXPECT_EQ("", g.year);
  EXPECT_EQ("12", g.day);
}

TEST(DateFields, AcceptsOneOrTwoDigitsAndPadsOne) {
  struct Case {
    DateFields in;
    const char* out;  // nullptr: refused
  } cases[] = {
      {{"95", "05", "01"}, "05/01/95"},
      {{"0", "5", "1"}, "05/01/00"},
      {{"95", "12", "31"}, "12/31/95"},
      {{"", "05", "01"}, nullptr},
      {{"95", "5a", "01"}, nullptr},
      {{"95", "05", "123"}, nullptr},
      {{"95", " 5", "01"}, nullptr},
      {{"95", "05", "\x82\x50"}, nullptr},  // full-width digit
  };
  // The digit test goes byte by byte: "\x82\x50" has an allowed length of two but no ASCII digit,
  // so it is refused, while "0", "5", "1" become "05/01/00".
  for (const Case& c : cases) {
    const auto text = MakeDateText(c.in);
    if (c.out) {
      ASSERT_TRUE(text.has_value()) << c.out;
      EXPECT_EQ(c.out, *text);
    } else {
      EXPECT_FALSE(text.has_value())
          << c.in.year << "/" << c.in.month << "/" << c.in.day;
    }
  }
}

}  // namespace
}  // namespace zv
