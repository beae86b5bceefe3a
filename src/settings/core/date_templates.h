// File-name templates and paths. In a template the lower-case pairs
// "yy", "mm", "dd" (and for a backup name also "hh", "ff", "ss") stand
// for two digits of the date and time; each pair is replaced at its
// first occurrence only, in that order, each search on the name as the
// earlier replacements left it. Upper-case pairs ("DD" in "ADD") and
// every other byte stay. A template is expanded whole, never cut.
//
// A path holds what the system takes (PATH_MAX, its NUL included): a
// joined path longer than that cannot be opened, and every operation
// treats it as a file that cannot be opened (PathFits tells). JoinPath
// puts one "/" between directory and name; the root directory is held as
// the empty text, so the root joins to "/NAME".
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

class Clock;

#ifdef PATH_MAX
inline constexpr std::size_t kSystemPathMax = PATH_MAX;
#else
inline constexpr std::size_t kSystemPathMax = 4096;
#endif

// Limits of the data model, in file-system bytes: directories and paths
// as long as the system takes them, a name template as stored.
inline constexpr std::size_t kMaxPath = kSystemPathMax - 1;
inline constexpr std::size_t kMaxDirectory = kMaxPath;
inline constexpr std::size_t kMaxTemplate = 15;

// The date text is split at "/" (a run of "/" one separator) into month,
// day and year; each pair takes the first two characters of its part.
// A part of one character is taken with a leading "0"; a missing part
// leaves its pair as it is.
std::string ExpandDateTemplate(std::string_view name_template,
                               std::string_view date_text);

// As ExpandDateTemplate with the time text (split at ":") for "hh",
// "ff", "ss" as well.
std::string ExpandBackupName(std::string_view name_template,
                             std::string_view date_text,
                             std::string_view time_text);

// JoinPath(directory, the template expanded for the clock's date and
// time, both taken in one reading).
std::string ExpandBackupTemplate(std::string_view name_template,
                                 std::string_view directory,
                                 const Clock& clock);

std::string JoinPath(std::string_view directory, std::string_view name);

// True when the path may be opened: not empty and at most kMaxPath bytes.
inline bool PathFits(std::string_view path) {
  return !path.empty() && path.size() <= kMaxPath;
}

}  // namespace zv
