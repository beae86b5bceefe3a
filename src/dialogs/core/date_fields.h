// The base date dialog's three fields and the date text they make.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct DateFields {
  std::string year, month, day;
};

// Splits "MM/DD/YY" at "/" (a run of "/" is one separator) into its
// parts; a missing part is empty.
DateFields SplitDateFields(std::string_view date_text);

// "MM/DD/YY" from the three fields, each one or two ASCII digits, a
// single digit padded with a leading zero; nullopt for any other input,
// which would expand templates into cut or wrong file names.
std::optional<std::string> MakeDateText(const DateFields& fields);

inline constexpr const char* kDateFieldsError =
    "年月日は２桁までの数字で指定してください";

}  // namespace zv
