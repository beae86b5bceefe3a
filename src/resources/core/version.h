// The program's name and version, shown by the version dialog and the CLI.
#pragma once

#include <string_view>

namespace zv {

inline constexpr std::string_view kProgramName = "ZORVIK";
std::string_view ProgramVersion();

}  // namespace zv
