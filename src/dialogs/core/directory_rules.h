// Pure rules of the directory dialogs.
#pragma once

#include <string>
#include <string_view>

#include "ui-support/core/user_interface.h"

namespace zv {

// The directory of a chosen file's full path, without the separator
// before the name; a file in the root gives the empty text (the root is
// held so, and joining gives "/NAME").
std::string DirectoryOfChosenFile(std::string_view path);

// A directory beginning with "*" would make the next start a first run
// that resets every setting and count.
bool IsStorableDirectory(std::string_view dir);

// Index 0, 1 or 2 of the after-run radio button for "1", "2", "3" (only
// the first character counts), or -1 when none is to be selected.
int AfterRunRadioIndex(std::string_view handling);

inline constexpr const char* kLeadingStarError = "先頭に＊は使えません";

// The box when another desktop program uses a work directory (its
// display file would be shared): text, the directory appended, OK,
// exclamation, the program's caption.
MessageBoxRequest WorkDirectoryInUseBox(std::string_view dir);

}  // namespace zv
