/*
 * Checks how file names are made from templates by filling in a date, or the date and time of a
 * clock, and how paths are joined and measured. The clock tests at the end cover the fixed-width
 * MM/DD/YY and HH:MM:SS texts that the templates take their digits from.
 */
#include "settings/core/date_templates.h"

#include <gtest/gtest.h>

#include "foundation/core/clock.h"

namespace zv {
namespace {

struct DateCase {
  const char* name_template;
  const char* date;
  const char* expected;
};

TEST(ExpandDateTemplate, ReplacesFirstLowerCasePairs) {
  // Each of yy, mm and dd is replaced once, at its first place and whatever the order: dd-mm-yy
  // with 12/31/99 gives 31-12-99. A pair whose part of the date is missing stays as it is.
  const DateCase cases[] = {
      {"KZyymmdd.LOG", "06/12/95", "KZ950612.LOG"},
      {"MAILyymm.ADD", "06/12/95", "MAIL9506.ADD"},
      {"MAIL.IDX", "06/12/95", "MAIL.IDX"},
      {"DISPLAY.TMP", "06/12/95", "DISPLAY.TMP"},
      {"yyyy.LOG", "06/12/95", "95yy.LOG"},  // only the first "yy"
      {"mmdd.LOG", "06/12/95", "0612.LOG"},
      {"KZYYMMDD.LOG", "06/12/95", "KZYYMMDD.LOG"},  // upper case stays
      {"KZyymmdd.***", "06/12/95", "KZ950612.***"},
      {"KZyymmdd.LOG", "01/01/00", "KZ000101.LOG"},
      {"dd-mm-yy", "12/31/99", "31-12-99"},
      {"KZyymmdd.LOG", "06//12/95", "KZ950612.LOG"},  // a run of "/"
      {"KZyymmdd.LOG", "6/2/95", "KZ950602.LOG"},     // one-digit parts
      {"KZyymmdd.LOG", "06/12", "KZyy0612.LOG"},      // missing year
      {"LONGNAMEyymmdd.LOG", "06/12/95", "LONGNAME950612.LOG"},  // whole
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(c.expected, ExpandDateTemplate(c.name_template, c.date))
        << c.name_template << " " << c.date;
}

TEST(ExpandBackupTemplate, UsesDateAndTimeOfOneClockReading) {
  FixedClock clock("06/12/95", "14:30:05");
  // Here ff stands for the minutes: 06, 12, 14 and 30 fill mm, dd, hh and ff.
  EXPECT_EQ("/tmp/KZ061214.B30",
            ExpandBackupTemplate("KZmmddhh.Bff", "/tmp", clock));
  EXPECT_EQ("/tmp/KZ950612.***",
            ExpandBackupTemplate("KZyymmdd.***", "/tmp", clock));
  // The first ss takes the seconds 05 and the second one stays as text.
  EXPECT_EQ("/d/143005ss", ExpandBackupTemplate("hhffssss", "/d", clock));
  // Within the same minute the name is the same.
  const std::string first = ExpandBackupTemplate("KZmmddhh.Bff", "/d", clock);
  // Only the seconds change, and this template has no ss.
  clock.Set("06/12/95", "14:30:59");
  EXPECT_EQ(first, ExpandBackupTemplate("KZmmddhh.Bff", "/d", clock));
}

TEST(JoinPath, OneSeparatorAndTheRootAsEmptyText) {
  EXPECT_EQ("/work/log/KZ950612.LOG", JoinPath("/work/log", "KZ950612.LOG"));
  // An empty directory means the root, so the separator is still put in front.
  EXPECT_EQ("/ZVFILE.INI", JoinPath("", "ZVFILE.INI"));
}

TEST(PathFits, WhatTheSystemTakes) {
  EXPECT_TRUE(PathFits(std::string(64, 'a')));  // the old limit was 63
  EXPECT_TRUE(PathFits(std::string(kMaxPath, 'a')));
  // The limit itself still fits; one byte more does not, and neither does an empty path.
  EXPECT_FALSE(PathFits(std::string(kMaxPath + 1, 'a')));
  EXPECT_FALSE(PathFits(""));
}

TEST(Clock, DateAndTimeTexts) {
  EXPECT_EQ("06/12/95", FormatDateText(1995, 6, 12));
  EXPECT_EQ("01/02/00", FormatDateText(2000, 1, 2));
  EXPECT_EQ("12/31/24", FormatDateText(2024, 12, 31));
  EXPECT_EQ("00:00:00", FormatTimeText(0, 0, 0));
  EXPECT_EQ("23:05:09", FormatTimeText(23, 5, 9));
  // The real clock gives a different reading each time, so only the shape of the texts is checked.
  const ClockReading now = SystemClock().Now();
  ASSERT_EQ(8u, now.date.size());
  EXPECT_EQ('/', now.date[2]);
  EXPECT_EQ('/', now.date[5]);
  ASSERT_EQ(8u, now.time.size());
  EXPECT_EQ(':', now.time[2]);
}

}  // namespace
}  // namespace zv
