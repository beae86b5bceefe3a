/*
 * Checks the --now text and splits it into date and time.
 */
#include "cli/cli_clock.h"

#include "foundation/core/clock.h"

namespace zv::cli {

std::optional<FixedMoment> ParseNowOption(std::string_view text) {
  if (!ParseDateTime(text, "MM/DD/YY hh:mm:ss")) return std::nullopt;
  // Byte 8 is the blank between them.
  return FixedMoment{std::string(text.substr(0, 8)),
                     std::string(text.substr(9, 8))};
}

}  // namespace zv::cli
