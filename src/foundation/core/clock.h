// The clock: date text "MM/DD/YY" (the year's last two digits, 2000
// gives 00) and time text "HH:MM:SS" (hours 0 to 23), two digits each
// with a leading zero. Programs use SystemClock, tests and
// zorvik-cli --now a FixedClock.
#pragma once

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

// The date text and time text of the given parts (year in full).
std::string FormatDateText(int year, int month, int day);
std::string FormatTimeText(int hours, int minutes, int seconds);

}  // namespace zv
