// Shared pieces of the scanner tests: Shift-JIS texts of the capture
// log, a workspace with its accumulation and work directories, and the
// header lines the scans write.
#pragma once

#include <string>
#include <string_view>

#include "extraction/core/scanners.h"
#include "resources/core/sjis_texts.h"
#include "support/core/temp_dir.h"

namespace zv::test {

inline const std::string kPromptNumber(sjis::kPromptNumberOrCommand);
inline const std::string kPromptCommand(sjis::kPromptCommand);
inline const std::string kSender(sjis::kSenderMark);  // mail keyword

inline constexpr std::string_view kDate = "06/12/95";

inline std::string MailHeader() {
  return "---<<Mail06/12/95>>--- Selecting Text ---------------\r\n";
}
inline std::string BoardHeader() {
  return "---<<Message06/12/95>>--- Selecting Text ---------------\r\n";
}
inline std::string OtherHeader() {
  return "---<<Other06/12/95>>--- Selecting Text ---------------\r\n";
}

// A keyword entry as a scan runs it: the scan, its entry line, and the
// accumulation file it writes that month.
struct EntryRun {
  int (*run)(const ScanSetup&, std::string_view, std::string_view, ScanReport*);
  std::string line;
  std::string file;
};

// A start-up workspace: capture log "LOG", accumulation directory "acc",
// work directory "work".
class ScanWorkspace {
 public:
  ScanWorkspace() {
    std::filesystem::create_directory(dir.File("acc"));
    std::filesystem::create_directory(dir.File("work"));
    setup.accumulation_dir = dir.File("acc");
    setup.work_dir = dir.File("work");
    setup.system_date = std::string(kDate);
  }
  std::string Log() const { return dir.File("LOG"); }
  void WriteLog(std::string_view bytes) const { dir.Write("LOG", bytes); }
  std::string Acc(std::string_view name) const {
    return dir.Read("acc/" + std::string(name));
  }
  void WriteAcc(std::string_view name, std::string_view bytes) const {
    dir.Write("acc/" + std::string(name), bytes);
  }
  bool HasAcc(std::string_view name) const {
    return dir.Exists("acc/" + std::string(name));
  }

  TempDir dir;
  ScanSetup setup;
};

}  // namespace zv::test
