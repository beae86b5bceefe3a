// The clock of zorvik-cli: the real one, or the moment fixed by
// --now "MM/DD/YY HH:MM:SS" for the whole command (dates of the file
// names and header lines, the backup name's date and time).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::cli {

// The usage text of the option, for the commands' help.
inline constexpr std::string_view kNowUsage = "--now \"MM/DD/YY HH:MM:SS\"";

struct FixedMoment {
  std::string date;  // MM/DD/YY
  std::string time;  // HH:MM:SS
};

// Exactly "MM/DD/YY HH:MM:SS", two digits each, a real month (01-12),
// a day the month has in that year (02/29 only in leap years, 00 being
// 2000), hour (00-23), minute and second (00-59); anything else is
// nullopt, which the commands report as bad usage.
std::optional<FixedMoment> ParseNowOption(std::string_view text);

}  // namespace zv::cli
