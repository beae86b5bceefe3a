// The clock: date text "MM/DD/YY" (the year's last two digits, 2000
// gives 00) and time text "HH:MM:SS" (hours 0 to 23), two digits each
// with a leading zero. Programs use SystemClock, tests and
// zorvik-cli --now a FixedClock. Also the one reader of two-digit dates
// and times and the one calendar rule of the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zv {

struct ClockReading {
  std::string date;  // MM/DD/YY
  std::string time;  // HH:MM:SS
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Date and time from one reading, so that they never straddle midnight.
  virtual ClockReading Now() const = 0;
  std::string DateText() const { return Now().date; }
  std::string TimeText() const { return Now().time; }
};

// The computer's local time.
class SystemClock final : public Clock {
 public:
  ClockReading Now() const override;
};

class FixedClock final : public Clock {
 public:
  FixedClock(std::string date, std::string time = "00:00:00")
      : reading_{std::move(date), std::move(time)} {}
  void Set(std::string date, std::string time) {
    reading_ = {std::move(date), std::move(time)};
  }
  ClockReading Now() const override { return reading_; }

 private:
  ClockReading reading_;
};

// The year in full of a two-digit year of a date text or a name: 70 to
// 99 are 1970 to 1999, 00 to 69 are 2000 to 2069.
inline int FullYear(int two_digits) {
  return two_digits >= 70 ? 1900 + two_digits : 2000 + two_digits;
}

// The value of the two ASCII digits at text[at], tens first, or -1 when
// the text has no two digits there.
int TwoDigitsAt(std::string_view text, std::size_t at);

// The days of a month (1 to 12) of a year in full, by the Gregorian
// calendar: a leap year is divisible by 4, and by 400 when by 100.
int DaysInMonth(int year, int month);

// True when year (in full), month and day make a day of the calendar.
bool IsRealDate(int year, int month, int day);

// A moment read from two-digit fields; a field the shape lacks keeps
// its value here (day 1, midnight).
struct DateTimeFields {
  int year = 0;  // in full: 1970 to 2069
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Reads text of exactly the shape's length in which "YY", "MM", "DD"
// stand for two digits of the year, month and day, "hh", "mm", "ss" for
// the hours, minutes and seconds, and every other byte of the shape
// stands for itself ("MM/DD/YY hh:mm:ss", "YYMMDD", "YY/MM/DD hh:mm").
// The year goes through FullYear; nullopt unless every pair is two
// digits of a real date (IsRealDate) and a time of the clock (hours 0 to
// 23, minutes and seconds 0 to 59).
std::optional<DateTimeFields> ParseDateTime(std::string_view text,
                                            std::string_view shape);

// The date text and time text of the given parts (year in full).
std::string FormatDateText(int year, int month, int day);
std::string FormatTimeText(int hours, int minutes, int seconds);

}  // namespace zv
