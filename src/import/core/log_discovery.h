// Finding the capture logs of an archive: each path given is a capture
// log or a folder, whose files (not its sub-folders) are looked at. The
// logs come oldest first, logs of one date by name; a file reached twice
// (named and in its folder) is taken once. What is no capture log is
// named in the skipped list, sorted by path.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/core/log_names.h"

namespace zv {

struct ImportLog {
  std::string path;  // the path given, or folder "/" name
  std::string name;  // the file's name
  LogDate date;
  std::uint64_t size = 0;
};

enum class SkipReason {
  kNotLogName,  // the name does not fit the template
  kUnreadable,  // a log name, but no regular file that can be read
  kNotFound,    // the path given is not there
  kOwnFile,     // a file of the workspace itself, never read as a log
};

struct SkippedFile {
  std::string path;
  SkipReason reason;
};

// The words of the reason in "skipped: NAME (WORDS)".
std::string_view SkipReasonText(SkipReason reason);

// Dates of the logs to take, both ends included; unset: no limit.
struct LogRange {
  std::optional<LogDate> from;
  std::optional<LogDate> to;
  bool Holds(const LogDate& date) const {
    return (!from || *from <= date) && (!to || date <= *to);
  }
};

struct FoundLogs {
  std::vector<ImportLog> logs;
  std::vector<SkippedFile> skipped;
  std::uint64_t total_bytes() const;
};

FoundLogs FindCaptureLogs(std::span<const std::string> paths,
                          std::string_view name_template,
                          const LogRange& range = {});

}  // namespace zv
