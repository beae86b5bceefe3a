// The program's name and the release version of the build (the CMake
// project's version), printed by `--version` of both programs. The
// version dialog and the information panel keep their own "Version 2.02"
// line, which belongs to their templates.
#pragma once

#include <string_view>

namespace zv {

inline constexpr std::string_view kProgramName = "ZORVIK";
std::string_view ProgramVersion();

}  // namespace zv
