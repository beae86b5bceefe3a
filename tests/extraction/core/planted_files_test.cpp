// Scans whose files are not what they should be: FIFOs, devices and
// symbolic links where the accumulation and index files go, and names
// that would leave the accumulation directory. Each scan runs in a child
// that an alarm ends, so a scan that blocks fails instead of hanging.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scanners.h"
#include "support/core/child_process.h"

namespace zv::test {
namespace {

const std::string kMail = "#1 a\r\nb\r\n" + kSender + "x\r\nbody\r\n";

struct PlantedFiles : ::testing::Test {
  void SetUp() override { ws.WriteLog(kMail); }
  // The scan's result, from a child process (-99 when it hung).
  int Mail(std::string_view file, std::string_view mode = "ADD") {
    const std::string entry =
        "T," + kSender + "," + std::string(file) + "," + std::string(mode);
    const int status =
        InChild([&] { return ExtractMail(ws.setup, ws.Log(), entry) + 10; }, 5);
    return status < 0 ? -99 : status - 10;
  }
  ScanWorkspace ws;
};

TEST_F(PlantedFiles, FifosAndDevicesAreRefusedWithoutAHang) {
  ASSERT_EQ(0, ::mkfifo(ws.dir.File("acc/FIFO.ADD").c_str(), 0600));
  // A file that is there but is no regular file is an accumulation file
  // that cannot be opened, whether appended to or written anew.
  EXPECT_EQ(Mail("FIFO.ADD", "ADD"), kScanAccumulationError);
  EXPECT_EQ(Mail("FIFO.ADD", "NEW"), kScanAccumulationError);
  ws.setup.accumulation_dir = "/dev";
  EXPECT_EQ(Mail("null", "NEW"), kScanAccumulationError);  // never "stored"
  EXPECT_EQ(Mail("zero"), kScanAccumulationError);  // not read without end

  ws.setup.accumulation_dir = ws.dir.File("acc");
  ws.WriteAcc("M.ADD", "#0\r\n");
  std::filesystem::remove(ws.dir.File("work/MAIL.IDX"));
  ASSERT_EQ(0, ::mkfifo(ws.dir.File("work/MAIL.IDX").c_str(), 0600));
  EXPECT_EQ(Mail("M.ADD"), kScanIndexError);
  EXPECT_EQ(ws.Acc("M.ADD"), "#0\r\n");
}

TEST_F(PlantedFiles, LinkAsIndexIsRefusedLinkAsAccumulationFileFollowed) {
  ws.dir.Write("VICTIM", "someone's file\r\n");
  std::filesystem::create_symlink(ws.dir.File("VICTIM"),
                                  ws.dir.File("work/MAIL.IDX"));
  ws.WriteAcc("M.ADD", "#0\r\n");
  EXPECT_EQ(Mail("M.ADD"), kScanIndexError);
  EXPECT_EQ(ws.dir.Read("VICTIM"), "someone's file\r\n");  // not emptied
  EXPECT_EQ(ws.Acc("M.ADD"), "#0\r\n");

  std::filesystem::remove(ws.dir.File("work/MAIL.IDX"));
  ws.dir.Write("REAL.ADD", "#0\r\n");
  std::filesystem::create_symlink(ws.dir.File("REAL.ADD"),
                                  ws.dir.File("acc/LINK.ADD"));
  EXPECT_EQ(Mail("LINK.ADD"), kScanDone);
  EXPECT_EQ(ws.dir.Read("REAL.ADD"), "#0\r\n" + MailHeader() + kMail);
  EXPECT_TRUE(std::filesystem::is_symlink(ws.dir.File("acc/LINK.ADD")));
}

TEST_F(PlantedFiles, NameTemplateWithASlashIsRefused) {
  std::filesystem::create_directory(ws.dir.File("acc/sub"));
  for (const char* name : {"sub/M.ADD", "../M.ADD", "/tmp/M.ADD", "M.ADD/"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Mail(name), kScanAccumulationError);
    EXPECT_EQ(Mail(name, "NEW"), kScanAccumulationError);
  }
  EXPECT_FALSE(ws.HasAcc("sub/M.ADD"));
  EXPECT_FALSE(ws.dir.Exists("M.ADD"));
  EXPECT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), "1,T,x,a/b,ADD"),
            kScanAccumulationError);
  EXPECT_EQ(ExtractOtherMessages(ws.setup, ws.Log(), "1,T,x,a/b,ADD"),
            kScanAccumulationError);
}

}  // namespace
}  // namespace zv::test
