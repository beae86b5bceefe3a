#include "cli/start_directory.h"

#include <cstdio>
#include <string>

#include "cli/sjis_text.h"
#include "settings/core/settings.h"

namespace zv::cli {

bool CheckStartDirectory(const char* command) {
  const std::string cwd = CurrentDirectory();
  if (FitsStartDirectory(cwd)) return true;
  if (cwd.empty()) {
    std::fprintf(stderr,
                 "zorvik-cli %s: the current directory cannot be read\n",
                 command);
  } else {
    std::fprintf(stderr,
                 "zorvik-cli %s: the current directory is longer than the "
                 "47 bytes the settings hold, so it cannot be the "
                 "workspace: %s\n",
                 command,
                 ReplaceControlCharacters(cwd, KeptControls::kNone).c_str());
  }
  return false;
}

}  // namespace zv::cli
