// Dating a capture log by its name through the log name template.
#include "import/core/log_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/core/date_templates.h"

namespace zv {
namespace {

struct NameCase {
  const char* name;
  const char* name_template;
  std::optional<LogDate> date;
};

TEST(DateFromLogName, TemplateLiteralsCaseDigitsAndRealDates) {
  const NameCase cases[] = {
      {"KZ920301.LOG", "KZyymmdd.LOG", LogDate{1992, 3, 1}},
      // The template's letters in any case, the pairs' places fixed.
      {"kz920301.log", "KZyymmdd.LOG", LogDate{1992, 3, 1}},
      {"Kz920301.Log", "KZyymmdd.LOG", LogDate{1992, 3, 1}},
      {"KZ920301.TXT", "KZyymmdd.LOG", std::nullopt},
      {"KZ920301.LOG.bak", "KZyymmdd.LOG", std::nullopt},
      {"KZ92030.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ92O301.LOG", "KZyymmdd.LOG", std::nullopt},  // letter O
      {"KZ9203-1.LOG", "KZyymmdd.LOG", std::nullopt},
      // Impossible dates.
      {"KZ921301.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ920001.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ920300.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ920431.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ920230.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ920229.LOG", "KZyymmdd.LOG", LogDate{1992, 2, 29}},
      {"KZ930229.LOG", "KZyymmdd.LOG", std::nullopt},
      {"KZ000229.LOG", "KZyymmdd.LOG", LogDate{2000, 2, 29}},  // 2000 leaps
      // Century pivot: 70-99 are 19yy, 00-69 20yy.
      {"KZ700101.LOG", "KZyymmdd.LOG", LogDate{1970, 1, 1}},
      {"KZ991231.LOG", "KZyymmdd.LOG", LogDate{1999, 12, 31}},
      {"KZ691231.LOG", "KZyymmdd.LOG", LogDate{2069, 12, 31}},
      {"KZ050607.LOG", "KZyymmdd.LOG", LogDate{2005, 6, 7}},
      // Other templates: the pairs in another order; only the first
      // "yy" is a pair, the second stays a literal, as in an expansion.
      {"0301-92.cap", "mmdd-yy.CAP", LogDate{1992, 3, 1}},
      {"92yy0301", "yyyymmdd", LogDate{1992, 3, 1}},
      {"92YY0301", "yyyymmdd", LogDate{1992, 3, 1}},
      {"19920301", "yyyymmdd", std::nullopt},
      // A Shift-JIS character's second byte is matched exactly: the
      // trail byte 0x61 ("a") of this character is not an "A".
      {"\x88\x61"
       "920301.LOG",
       "\x88\x61yymmdd.LOG", LogDate{1992, 3, 1}},
      {"\x88\x41"
       "920301.LOG",
       "\x88\x61yymmdd.LOG", std::nullopt},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.name_template);
    EXPECT_EQ(DateFromLogName(c.name, c.name_template), c.date);
  }
}

TEST(DateFromLogName, TemplatesWithoutAllThreePairsDateNothing) {
  for (const char* t :
       {"KZyymm.LOG", "KZmmdd.LOG", "LOG.TXT", "KZYYMMDD.LOG"}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(TemplateDatesLogs(t));
    EXPECT_FALSE(DateFromLogName("KZ920301.LOG", t));
  }
  EXPECT_TRUE(TemplateDatesLogs("KZyymmdd.LOG"));
}

TEST(DateFromLogName, GivesBackTheDateThatNamedTheLog) {
  for (const char* date : {"03/01/92", "12/31/99", "01/01/00", "02/29/04"}) {
    SCOPED_TRACE(date);
    const auto found = DateFromLogName(ExpandDateTemplate("KZyymmdd.LOG", date),
                                       "KZyymmdd.LOG");
    ASSERT_TRUE(found);
    EXPECT_EQ(LogDateText(*found), date);
  }
}

TEST(ParseYymmdd, SixDigitsOfARealDate) {
  EXPECT_EQ(ParseYymmdd("920301"), (LogDate{1992, 3, 1}));
  EXPECT_EQ(ParseYymmdd("050607"), (LogDate{2005, 6, 7}));
  for (const char* bad : {"", "92031", "9203011", "92-301", "921301", "920230"})
    EXPECT_FALSE(ParseYymmdd(bad)) << bad;
}

}  // namespace
}  // namespace zv
