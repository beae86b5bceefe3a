/*
 * Checks the calendar helpers from the bottom rule up to whole timestamps. Month lengths and real
 * dates are tested on plain numbers, then ParseDateTime on text matched against a shape such as
 * "YYMMDD", and last TwoDigitsAt, which reads one pair of digits. The tests share no state and can
 * run in any order.
 */
#include "foundation/core/clock.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Calendar, MonthLengthsFollowTheGregorianRule) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {
      {1995, 1, 31},  {1995, 2, 28}, {1995, 4, 30},
      {1995, 12, 31}, {1996, 2, 29}, {2000, 2, 29},  // divisible by 400
      {1900, 2, 28},  {2100, 2, 28},                 // divisible by 100 only
      {2068, 2, 29},  {2069, 2, 28},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
  // Month 0, month 13 and day 0 lie just outside the valid ranges, which start at 1.
  EXPECT_TRUE(IsRealDate(2000, 2, 29));
  EXPECT_FALSE(IsRealDate(1999, 2, 29));
  EXPECT_FALSE(IsRealDate(1995, 4, 31));
  EXPECT_FALSE(IsRealDate(1995, 0, 1));
  EXPECT_FALSE(IsRealDate(1995, 13, 1));
  EXPECT_FALSE(IsRealDate(1995, 1, 0));
}

TEST(ParseDateTime, ReadsEachPairOfTheShape) {
  const auto t = ParseDateTime("06/12/95 14:30:05", "MM/DD/YY hh:mm:ss");
  // Stops the test on an empty result, since the lines below dereference it.
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 1995);
  EXPECT_EQ(t->month, 6);
  EXPECT_EQ(t->day, 12);
  EXPECT_EQ(t->hour, 14);
  EXPECT_EQ(t->minute, 30);
  EXPECT_EQ(t->second, 5);
  // Years 00 to 69 are 20yy; what the shape lacks keeps day 1, midnight.
  const auto month = ParseDateTime("6901", "YYMM");
  ASSERT_TRUE(month);
  EXPECT_EQ(month->year, 2069);
  EXPECT_EQ(month->month, 1);
  EXPECT_EQ(month->day, 1);
  EXPECT_EQ(month->hour, 0);
  // With "6901" above, this pins both sides of the century split: 69 gives 2069, 70 gives 1970.
  EXPECT_EQ(ParseDateTime("700101", "YYMMDD")->year, 1970);
}

TEST(ParseDateTime, TakesOnlyRealDatesAndTimesOfTheExactShape) {
  struct Case {
    const char* text;
    const char* shape;
    bool good;
  };
  const Case cases[] = {
      {"02/29/00 00:00:00", "MM/DD/YY hh:mm:ss", true},  // 2000 is leap
      {"02/29/96 23:59:59", "MM/DD/YY hh:mm:ss", true},
      {"02/29/99 00:00:00", "MM/DD/YY hh:mm:ss", false},
      {"04/31/95 00:00:00", "MM/DD/YY hh:mm:ss", false},
      {"13/01/95 00:00:00", "MM/DD/YY hh:mm:ss", false},
      {"00/01/95 00:00:00", "MM/DD/YY hh:mm:ss", false},
      {"01/00/95 00:00:00", "MM/DD/YY hh:mm:ss", false},
      {"01/01/95 24:00:00", "MM/DD/YY hh:mm:ss", false},
      {"01/01/95 00:60:00", "MM/DD/YY hh:mm:ss", false},
      {"01/01/95 00:00:60", "MM/DD/YY hh:mm:ss", false},
      {"01-01/95 00:00:00", "MM/DD/YY hh:mm:ss", false},  // separator
      {"1/01/95 00:00:00", "MM/DD/YY hh:mm:ss", false},   // length
      {"01/01/95 00:00:001", "MM/DD/YY hh:mm:ss", false},
      {"0a/01/95 00:00:00", "MM/DD/YY hh:mm:ss", false},
      {"95/06/12 08:15", "YY/MM/DD hh:mm", true},
      {"950631", "YYMMDD", false},
      {"9513", "YYMM", false},
      {"", "YYMM", false},
  };
  // Only acceptance is compared here; the row's text and shape are printed to identify a failure.
  for (const Case& c : cases)
    EXPECT_EQ(ParseDateTime(c.text, c.shape).has_value(), c.good)
        << c.text << " as " << c.shape;
}

// Since a pair reads as 0 to 99, -1 cannot be mistaken for a value.
TEST(TwoDigitsAt, GivesMinusOneWithoutTwoDigits) {
  EXPECT_EQ(TwoDigitsAt("x07", 1), 7);
  EXPECT_EQ(TwoDigitsAt("x07", 2), -1);  // only one byte left
  // Position 5 is past the end of the three-byte text, not merely short of a digit.
  EXPECT_EQ(TwoDigitsAt("x07", 5), -1);
  EXPECT_EQ(TwoDigitsAt("7a", 0), -1);
}

}  // namespace
}  // namespace zv
