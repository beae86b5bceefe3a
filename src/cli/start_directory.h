// Every command of zorvik-cli works in the current directory, its
// ZVFILE.INI and ZVWORD.INI. A directory the settings cannot hold
// (longer than 47 bytes, or one that cannot be read) would make the
// settings loader fall back to the home directory, as the desktop
// program does when started from a menu: a command there would then read,
// write or extract another workspace than the one it was run in.
#pragma once

namespace zv::cli {

// True when the current directory can be the start-up directory; else
// says why on standard error as "zorvik-cli COMMAND: ..." and is false.
bool CheckStartDirectory(const char* command);

}  // namespace zv::cli
