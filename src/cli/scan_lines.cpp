/*
 * Builds and prints the TAB-separated result lines, and makes path arguments absolute.
 */
#include "cli/scan_lines.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/sjis_text.h"

namespace zv::cli {

std::string EntryFields(const EntryScan& scan) {
  std::string line = std::string(SetWord(scan.set)) + "\t" +
                     std::to_string(scan.number) + "\t";
  // An absent entry ends after three fields instead of six, so readers must test the third.
  if (scan.absent) return line + "absent";
  // Neither field may break the line or its columns.
  return line + SjisToTerminalText(scan.title, KeptControls::kNone) + "\t" +
         std::to_string(scan.report.stored) + "\t" +
         std::to_string(scan.report.skipped) + "\t" +
         ReplaceControlCharacters(scan.report.accumulation_path,
                                  KeptControls::kNone);
}

void PrintLine(const std::string& line) {
  const std::string out = line + "\n";
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

std::string FromCurrentDirectory(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  // On failure the path comes back still relative, which callers must check for. The root is
  // dropped before joining, so "logs" gives "/logs", not "//logs".
  if (ec) return path;
  return (cwd == "/" ? std::string() : cwd) + "/" + path;
}

}  // namespace zv::cli
