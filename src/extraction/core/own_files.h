// The program's own files in a workspace, which must never be taken for
// a capture log: the after-run handling would rename or delete one of
// them, and a scan would read what it writes. Files are compared by
// device and inode, so a link or another spelling of the path is caught.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct Settings;
class ProfileBatch;

// The settings and keyword files, the accumulation file of every entry
// the counts take (its template expanded for the system date and for the
// base date), the work files (index files, display file, scan journal)
// and the workspace lock file.
std::vector<std::string> OwnFiles(const Settings& settings);
// The same with the keyword file already read, for a caller that asks
// again and again (an import, once a log).
std::vector<std::string> OwnFiles(const Settings& settings,
                                  const ProfileBatch& keyword_file);

// True when path names one of them.
bool IsOwnFile(const Settings& settings, std::string_view path);
bool IsOwnFile(const Settings& settings, const ProfileBatch& keyword_file,
               std::string_view path);

}  // namespace zv
