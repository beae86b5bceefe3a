#include "import/core/log_names.h"

#include "foundation/core/clock.h"
#include "foundation/core/sjis_bytes.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

// Marks put where the expansion puts each pair's digits. A template that
// holds one of these bytes itself dates no log.
constexpr char kYearMark = '\x01';
constexpr char kMonthMark = '\x02';
constexpr char kDayMark = '\x03';

bool IsMark(char c) {
  return c == kYearMark || c == kMonthMark || c == kDayMark;
}

// The template expanded with the three marks for digits: the pairs stand
// exactly where ExpandDateTemplate would put a date.
std::string MarkedTemplate(std::string_view name_template) {
  const std::string date{kMonthMark, kMonthMark, '/',       kDayMark,
                         kDayMark,   '/',        kYearMark, kYearMark};
  return ExpandDateTemplate(name_template, date);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int TwoDigitValue(char tens, char ones) {
  return (tens - '0') * 10 + ones - '0';
}

}  // namespace

bool IsRealDate(const LogDate& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const int y = date.year;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= days;
}

bool TemplateDatesLogs(std::string_view name_template) {
  for (char c : name_template)
    if (IsMark(c)) return false;
  const std::string marked = MarkedTemplate(name_template);
  return marked.find(kYearMark) != std::string::npos &&
         marked.find(kMonthMark) != std::string::npos &&
         marked.find(kDayMark) != std::string::npos;
}

std::optional<LogDate> DateFromLogName(std::string_view name,
                                       std::string_view name_template) {
  if (!TemplateDatesLogs(name_template)) return std::nullopt;
  const std::string marked = MarkedTemplate(name_template);
  if (name.size() != marked.size()) return std::nullopt;
  // Each pair's value, its digits read tens first, and how many it had.
  int value[3] = {0, 0, 0};  // year, month, day
  int digits[3] = {0, 0, 0};
  bool trail = false;  // the byte is the second one of a character
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const char t = marked[i];
    const char n = name[i];
    if (IsMark(t)) {
      if (!IsDigit(n)) return std::nullopt;
      const int part = t == kYearMark ? 0 : t == kMonthMark ? 1 : 2;
      value[part] = value[part] * 10 + (n - '0');
      ++digits[part];
      trail = false;
      continue;
    }
    const bool same = trail ? n == t : AsciiLower(n) == AsciiLower(t);
    if (!same) return std::nullopt;
    trail = !trail && IsSjisLead(static_cast<unsigned char>(t));
  }
  for (int n : digits)
    if (n != 2) return std::nullopt;
  const LogDate date{FullYear(value[0]), value[1], value[2]};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

std::optional<LogDate> ParseYymmdd(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  const LogDate date{FullYear(TwoDigitValue(text[0], text[1])),
                     TwoDigitValue(text[2], text[3]),
                     TwoDigitValue(text[4], text[5])};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

std::string LogDateText(const LogDate& date) {
  return FormatDateText(date.year, date.month, date.day);
}

}  // namespace zv
