/*
 * Turns month-first date text into separate fields and back. Splitting accepts whatever it gets,
 * while MakeDateText is strict and fails as soon as one field is not one or two digits.
 */
#include "dialogs/core/date_fields.h"

#include <vector>

namespace zv {

namespace {

// Checks the form, not the range: "7" gives "07", "" and "123" give nullopt.
std::optional<std::string> TwoDigits(std::string_view part) {
  if (part.empty() || part.size() > 2) return std::nullopt;
  for (char c : part)
    if (c < '0' || c > '9') return std::nullopt;
  return part.size() == 1 ? "0" + std::string(part) : std::string(part);
}

}  // namespace

DateFields SplitDateFields(std::string_view date_text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  // Stops at three parts, so "1/2/3/4" loses the "4".
  while (i < date_text.size() && parts.size() < 3) {
    while (i < date_text.size() && date_text[i] == '/') ++i;
    const std::size_t end = date_text.find('/', i);
    const std::size_t stop =
        end == std::string_view::npos ? date_text.size() : end;
    if (stop > i) parts.emplace_back(date_text.substr(i, stop - i));
    i = stop;
  }
  // Fills missing parts with empty texts, which makes the indexing below valid for short input.
  parts.resize(3);
  return {parts[2], parts[0], parts[1]};
}

std::optional<std::string> MakeDateText(const DateFields& fields) {
  const auto y = TwoDigits(fields.year);
  const auto m = TwoDigits(fields.month);
  const auto d = TwoDigits(fields.day);
  if (!y || !m || !d) return std::nullopt;
  return *m + "/" + *d + "/" + *y;
}

}  // namespace zv
