/*
 * Asks for the current directory and, on failure, prints one line naming the command before
 * returning the empty result.
 */
#include "cli/start_directory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/core/settings.h"

namespace zv::cli {

std::optional<std::string> CheckStartDirectory(const char* command) {
  // Cleared first so that a value left by an earlier call is not printed as the reason.
  errno = 0;
  auto start = FindStartDirectory();
  if (!start) {
    const int error = errno;
    std::fprintf(stderr,
                 "zorvik-cli %s: the current directory cannot be read%s%s\n",
                 command, error ? ": " : "", error ? std::strerror(error) : "");
  }
  return start;
}

}  // namespace zv::cli
