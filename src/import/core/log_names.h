// Capture logs of an archive, dated by their names: a file is a capture
// log when its name fits the log name template (key File, "KZyymmdd.LOG")
// as an expansion of it would. The template's other bytes match in any
// ASCII letter case (never the second byte of a Shift-JIS character);
// the pairs "yy", "mm" and "dd" (each at the place where the expansion
// puts it) take two digits each, of a real date. Years 70 to 99 are
// 19yy, 00 to 69 are 20yy.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/clock.h"

namespace zv {

struct LogDate {
  int year = 0;  // in full: 1970 to 2069
  int month = 0;
  int day = 0;
  auto operator<=>(const LogDate&) const = default;
};

// True when the template holds all three pairs, so that a name dates
// its log; such a template is what an import needs.
bool TemplateDatesLogs(std::string_view name_template);

// The date of the log named `name`, or nullopt when the name does not
// fit the template or its digits are no real date.
std::optional<LogDate> DateFromLogName(std::string_view name,
                                       std::string_view name_template);

// "YYMMDD" of the --from and --to options: six digits of a real date.
std::optional<LogDate> ParseYymmdd(std::string_view text);

// The date text "MM/DD/YY" of the run that reads the log.
std::string LogDateText(const LogDate& date);

}  // namespace zv
