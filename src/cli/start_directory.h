// Every command of zorvik-cli works in the current directory, its
// ZVFILE.INI and ZVWORD.INI, whatever its length. One that cannot be
// read is an error: a command never falls back to another directory,
// where it would read, write or extract another workspace than the one
// it was run in.
#pragma once

#include <optional>
#include <string>

namespace zv::cli {

// The current directory as the start-up directory; else says why on
// standard error as "zorvik-cli COMMAND: ..." and is nullopt.
std::optional<std::string> CheckStartDirectory(const char* command);

}  // namespace zv::cli
