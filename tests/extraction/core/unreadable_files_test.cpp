// Accumulation files that are there but cannot be read: their messages
// are not gone, so a scan must not take them for an empty file and
// store every message again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scanners.h"
#include "store/core/index_file.h"
#include "support/core/unreadable_paths.h"

namespace zv::test {
namespace {

const std::string kLog = kPromptCommand + "\r\n#5/5 mail\r\ndate\r\n" +
                         kSender + "HGB01234\r\nbody\r\n" + kPromptCommand +
                         "\r\n#120 board KEY\r\nbody\r\n" + kPromptCommand +
                         "\r\n";

// A file that is there but cannot be read (a directory, a loop of
// links, no permission) is an accumulation file that cannot be opened,
// named with the reason; it was reported as a work file's error.
TEST(UnreadableAccumulationFile, IsAnAccumulationErrorOfEveryScan) {
  for (const UnreadablePath& u : UnreadablePaths()) {
    SCOPED_TRACE(u.name);
    ScanWorkspace ws;
    ws.WriteLog(kLog);
    const std::string acc = ws.dir.File("acc/F.ADD");
    u.make(acc, "#1/5 stored\r\n");
    ScanReport report;
    EXPECT_EQ(
        ExtractMail(ws.setup, ws.Log(), "T," + kSender + ",F.ADD,ADD", &report),
        kScanAccumulationError);
    EXPECT_EQ(report.stored, 0u);
    EXPECT_EQ(report.error_path, acc);
    EXPECT_NE(report.error, 0);
    EXPECT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), "1,T,KEY,F.ADD,ADD"),
              kScanAccumulationError);
    EXPECT_EQ(ExtractOtherMessages(ws.setup, ws.Log(), "1,T,body,F.ADD,ADD"),
              kScanAccumulationError);
    EXPECT_FALSE(BuildIndexFile(acc, ws.dir.File("work/MAIL.IDX")));
    // Nothing was added to it or written in its place.
    std::error_code ec;
    if (std::filesystem::is_regular_file(acc, ec)) {
      EXPECT_EQ(std::filesystem::file_size(acc), 13u);
    }
  }
}

TEST(UnreadableAccumulationFile, OneThatIsNotThereStillStartsEmpty) {
  ScanWorkspace ws;
  ws.WriteLog(kLog);
  // Neither the file nor, for the second, its directory.
  EXPECT_TRUE(
      BuildIndexFile(ws.dir.File("acc/NEW.ADD"), ws.dir.File("work/MAIL.IDX")));
  EXPECT_TRUE(BuildIndexFile(ws.dir.File("acc/none/NEW.ADD"),
                             ws.dir.File("work/MAIL.IDX")));
  EXPECT_EQ(ExtractMail(ws.setup, ws.Log(), "T," + kSender + ",NEW.ADD,ADD"),
            kScanDone);
  EXPECT_NE(ws.Acc("NEW.ADD").find("#5/5 mail"), std::string::npos);
}

}  // namespace
}  // namespace zv::test
