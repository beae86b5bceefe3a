#include "import/core/log_names.h"

#include "foundation/core/ascii.h"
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

}  // namespace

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
  // Each pair's two digits, tens first.
  std::string year, month, day;
  bool trail = false;  // the byte is the second one of a character
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const char t = marked[i];
    const char n = name[i];
    if (IsMark(t)) {
      if (!IsDigit(n)) return std::nullopt;
      (t == kYearMark ? year : t == kMonthMark ? month : day) += n;
      trail = false;
      continue;
    }
    const bool same = trail ? n == t : AsciiLower(n) == AsciiLower(t);
    if (!same) return std::nullopt;
    trail = !trail && IsSjisLead(static_cast<unsigned char>(t));
  }
  return ParseYymmdd(year + month + day);
}

std::optional<LogDate> ParseYymmdd(std::string_view text) {
  const auto date = ParseDateTime(text, "YYMMDD");
  if (!date) return std::nullopt;
  return LogDate{date->year, date->month, date->day};
}

std::string LogDateText(const LogDate& date) {
  return FormatDateText(date.year, date.month, date.day);
}

}  // namespace zv
