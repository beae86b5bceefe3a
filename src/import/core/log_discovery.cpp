/*
 * Turns a list of files and folders into the dated capture logs to import, together with the paths
 * passed over and why. Each path goes through one Finder, which lists a folder one level deep and
 * puts every candidate through the same tests: name, date range, readability, and whether the file
 * was taken before. Finish then sorts both lists, so that the result does not hang on the order in
 * which a folder is listed.
 */
#include "import/core/log_discovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "foundation/core/file_system.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

// The last part of a path, trailing "/" left out.
std::string NameOf(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return FileNameOf(path);
}

class Finder {
 public:
  Finder(std::string_view name_template, const LogRange& range)
      : template_(name_template), range_(range) {}

  void TakePath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      found_.skipped.push_back({path, SkipReason::kNotFound});
      return;
    }
    if (!S_ISDIR(st.st_mode)) {
      TakeFile(path, NameOf(path));
      return;
    }
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
      found_.skipped.push_back({path, SkipReason::kUnreadable});
      return;
    }
    // One trailing "/" is cut so that joined paths hold no "//": "/logs/" and "a.log" give
    // "/logs/a.log", while the root itself gives "/a.log".
    const std::string folder = path.size() > 1 && path.back() == '/'
                                   ? path.substr(0, path.size() - 1)
                                   : path;
    // A failed increment sets ec and makes the iterator the end one, so the loop stops; the files
    // found so far stay and the folder is named as unreadable below.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const std::string file = (folder == "/" ? "" : folder) + "/" + name;
      struct stat entry {};
      // Sub-folders are not looked into, and are no files to name.
      if (::stat(file.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) continue;
      TakeFile(file, name);
    }
    if (ec) found_.skipped.push_back({path, SkipReason::kUnreadable});
  }

  FoundLogs Finish() {
    std::sort(found_.logs.begin(), found_.logs.end(),
              [](const ImportLog& a, const ImportLog& b) {
                // Date first, as the import scans the oldest log first; name and path settle the
                // order among logs of one day.
                return std::tie(a.date, a.name, a.path) <
                       std::tie(b.date, b.name, b.path);
              });
    std::sort(found_.skipped.begin(), found_.skipped.end(),
              [](const SkippedFile& a, const SkippedFile& b) {
                return a.path < b.path;
              });
    // Moves the result out, so Finish is to be called once, after the last TakePath.
    return std::move(found_);
  }

 private:
  void TakeFile(const std::string& path, const std::string& name) {
    // The name is tested before the file is looked at, so a file with another name is reported as
    // such even when it cannot be read.
    const std::optional<LogDate> date = DateFromLogName(name, template_);
    if (!date) {
      found_.skipped.push_back({path, SkipReason::kNotLogName});
      return;
    }
    // A log outside the range is left out without a word in skipped.
    if (!range_.Holds(*date)) return;
    struct stat st {};
    // A FIFO or a device is never opened: the test opens without waiting.
    if (::stat(path.c_str(), &st) != 0 || !FileExists(path)) {
      found_.skipped.push_back({path, SkipReason::kUnreadable});
      return;
    }
    // The same file reached twice, by a folder and by its own path or through a link, is taken
    // once, under the path met first.
    if (!seen_.insert({st.st_dev, st.st_ino}).second) return;
    found_.logs.push_back(
        {path, name, *date, static_cast<std::uint64_t>(st.st_size)});
  }

  std::string template_;
  LogRange range_;
  FoundLogs found_;
  std::set<std::pair<dev_t, ino_t>> seen_;
};

}  // namespace

std::string_view SkipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::kNotLogName:
      return "not a capture log name";
    case SkipReason::kUnreadable:
      return "cannot be read";
    case SkipReason::kOwnFile:
      return "a file of the workspace itself";
    // Leaves the switch for the return below, which gives the function a value on every way out.
    case SkipReason::kNotFound:
      break;
  }
  return "not found";
}

std::uint64_t FoundLogs::total_bytes() const {
  std::uint64_t total = 0;
  for (const ImportLog& log : logs) total += log.size;
  return total;
}

FoundLogs FindCaptureLogs(std::span<const std::string> paths,
                          std::string_view name_template,
                          const LogRange& range) {
  Finder finder(name_template, range);
  for (const std::string& path : paths) finder.TakePath(path);
  return finder.Finish();
}

}  // namespace zv
