#include "cli/cli_clock.h"

namespace zv::cli {

namespace {

// The two digits at text[at], or -1 when they are not two digits.
int TwoDigits(std::string_view text, std::size_t at) {
  const char hi = text[at];
  const char lo = text[at + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return -1;
  return (hi - '0') * 10 + (lo - '0');
}

// The days of a month of the year yy; 00 is 2000, a leap year like
// every other year divisible by 4 from 1901 to 2099.
int DaysInMonth(int month, int yy) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && yy % 4 == 0) return 29;
  return kDays[month - 1];
}

}  // namespace

std::optional<FixedMoment> ParseNowOption(std::string_view text) {
  // MM/DD/YY HH:MM:SS
  // 0123456789012345678
  if (text.size() != 17) return std::nullopt;
  if (text[2] != '/' || text[5] != '/' || text[8] != ' ' || text[11] != ':' ||
      text[14] != ':') {
    return std::nullopt;
  }
  const int month = TwoDigits(text, 0);
  const int day = TwoDigits(text, 3);
  const int year = TwoDigits(text, 6);
  const int hour = TwoDigits(text, 9);
  const int minute = TwoDigits(text, 12);
  const int second = TwoDigits(text, 15);
  if (month < 1 || month > 12 || year < 0 || day < 1 ||
      day > DaysInMonth(month, year)) {
    return std::nullopt;
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59) {
    return std::nullopt;
  }
  return FixedMoment{std::string(text.substr(0, 8)),
                     std::string(text.substr(9, 8))};
}

}  // namespace zv::cli
