/*
 * Converts between two-digit date and time texts and numbers. ParseDateTime walks a shape, reads
 * its pairs through TwoDigitsAt and has IsRealDate turn down impossible days; SystemClock::Now
 * goes the other way, through the two Format functions.
 */
#include "foundation/core/clock.h"

#include <cstdio>
#include <ctime>

namespace zv {

int TwoDigitsAt(std::string_view text, std::size_t at) {
  // Testing at first keeps the unsigned subtraction from wrapping round.
  if (at >= text.size() || text.size() - at < 2) return -1;
  const char tens = text[at];
  const char ones = text[at + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsRealDate(int year, int month, int day) {
  // The month is tested before DaysInMonth, which indexes its table with month - 1 unchecked.
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

std::optional<DateTimeFields> ParseDateTime(std::string_view text,
                                            std::string_view shape) {
  if (text.size() != shape.size()) return std::nullopt;
  DateTimeFields t;
  for (std::size_t i = 0; i < shape.size();) {
    // Letter case tells "MM" (month) from "mm" (minute). A single last byte matches no pair and is
    // compared as itself.
    const std::string_view pair = shape.substr(i, 2);
    int* field = pair == "YY"   ? &t.year
                 : pair == "MM" ? &t.month
                 : pair == "DD" ? &t.day
                 : pair == "hh" ? &t.hour
                 : pair == "mm" ? &t.minute
                 : pair == "ss" ? &t.second
                                : nullptr;
    if (field == nullptr) {
      if (text[i] != shape[i]) return std::nullopt;
      ++i;
      continue;
    }
    *field = TwoDigitsAt(text, i);
    if (*field < 0) return std::nullopt;
    // Widened before the date check, which needs the full year for leap days: "00" becomes 2000,
    // so 02/29/00 passes.
    if (field == &t.year) t.year = FullYear(t.year);
    i += 2;
  }
  if (!IsRealDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 ||
      t.second > 59)
    return std::nullopt;
  return t;
}

std::string FormatDateText(int year, int month, int day) {
  char text[16];
  // The added 100 keeps a negative year's remainder in 0 to 99: -1 gives 99.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", month % 100, day % 100,
                ((year % 100) + 100) % 100);
  return text;
}

std::string FormatTimeText(int hours, int minutes, int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours % 100, minutes % 100,
                seconds % 100);
  return text;
}

ClockReading SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 mean January 2000.
  return {FormatDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
          FormatTimeText(local.tm_hour, local.tm_min, local.tm_sec)};
}

}  // namespace zv
