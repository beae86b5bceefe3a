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
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) {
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
