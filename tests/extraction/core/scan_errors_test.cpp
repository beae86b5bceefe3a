// The result codes of a scan, and what each failure leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scan_journal.h"
#include "extraction/core/scanners.h"
#include "settings/core/date_templates.h"
#include "support/core/file_size_limit.h"

namespace zv::test {
namespace {

std::string MailEntry(std::string_view file, std::string_view mode) {
  return "T," + kSender + "," + std::string(file) + "," + std::string(mode);
}

const std::string kMail = "#1 a\r\nb\r\n" + kSender + "x\r\nbody\r\n";

struct ScanErrors : ::testing::Test {
  int Mail(std::string_view file = "M.ADD", std::string_view mode = "ADD") {
    return ExtractMail(ws.setup, ws.Log(), MailEntry(file, mode));
  }
  ScanWorkspace ws;
};

TEST_F(ScanErrors, CaptureLogThatCannotBeRead) {
  EXPECT_EQ(Mail(), kScanLogError);  // missing
  std::filesystem::create_directory(ws.Log());
  EXPECT_EQ(Mail(), kScanLogError);  // a directory
  EXPECT_FALSE(ws.HasAcc("M.ADD"));
  EXPECT_FALSE(ws.dir.Exists("work/MAIL.IDX"));
}

TEST_F(ScanErrors, CaptureLogAtAnyPathLength) {
  // An archive's logs lie deep.
  const std::string deep = ws.dir.File(std::string(100, 'L'));
  ws.dir.Write(std::string(100, 'L'), kMail);
  ASSERT_GT(deep.size(), 63u);
  EXPECT_EQ(ExtractMail(ws.setup, deep, MailEntry("M.ADD", "ADD")), kScanDone);
  EXPECT_TRUE(ws.HasAcc("M.ADD"));
}

TEST_F(ScanErrors, IndexThatCannotBeWritten) {
  ws.WriteLog(kMail);
  ws.WriteAcc("M.ADD", "#0\r\n");
  ws.setup.work_dir = ws.dir.File("missing");
  EXPECT_EQ(Mail(), kScanIndexError);
  EXPECT_EQ(ws.Acc("M.ADD"), "#0\r\n");
  // A NEW scan builds no index but journals its file there first: not
  // even emptied without one.
  EXPECT_EQ(Mail("M.ADD", "NEW"), kScanIndexError);
  EXPECT_EQ(ws.Acc("M.ADD"), "#0\r\n");
  ws.setup.work_dir = ws.dir.File(std::string(50, 'w'));
  ws.WriteAcc("M.ADD", "#0\r\n");
  EXPECT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), "1,T,x,M.ADD,ADD"),
            kScanIndexError);
  EXPECT_EQ(ExtractOtherMessages(ws.setup, ws.Log(), "1,T,x,M.ADD,ADD"),
            kScanIndexError);
}

TEST_F(ScanErrors, AccumulationFileThatCannotBeOpened) {
  ws.WriteLog(kMail);
  EXPECT_EQ(Mail("missing/M.ADD"), kScanAccumulationError);
  // Longer than any path the system takes.
  EXPECT_EQ(Mail(std::string(kMaxPath, 'a')), kScanAccumulationError);
  std::filesystem::create_directory(ws.dir.File("acc/D"));
  EXPECT_EQ(Mail("D", "NEW"), kScanAccumulationError);
  // A missing template field names the directory itself, which cannot
  // be opened as an accumulation file: the box names it and why.
  ScanReport report;
  EXPECT_EQ(ExtractMail(ws.setup, ws.Log(), "T," + kSender, &report),
            kScanAccumulationError);
  EXPECT_EQ(PathWithReason(report.error_path, report.error),
            ws.setup.accumulation_dir + "/ (Is a directory)");
}

TEST_F(ScanErrors, FullDiskIsAWriteError) {
  std::string log;
  for (int i = 1; i <= 9; ++i)
    log += "#" + std::to_string(i) + " a\r\nb\r\n" + kSender + "\r\n";
  ws.WriteLog(log);
  const FileSizeLimit limit(300);  // the journal fits, the messages not
  ASSERT_TRUE(limit.set());
  EXPECT_EQ(Mail("M.ADD", "NEW"), kScanWriteError);
  EXPECT_EQ(ws.Acc("M.ADD"), "");
}

TEST_F(ScanErrors, FailedAppendCutsTheFileBack) {
  const std::string before = MailHeader() + "#0 old\r\n";
  std::string log;
  for (int i = 1; i <= 300; ++i)
    log += "#" + std::to_string(100 + i) + " a\r\nb\r\n" + kSender + "\r\n";
  ws.WriteLog(log);
  ws.WriteAcc("M.ADD", before);
  int result;
  {  // the disk refuses writes past 5000 bytes
    const FileSizeLimit limit(5000);
    ASSERT_TRUE(limit.set());
    result = Mail();
  }
  EXPECT_EQ(result, kScanWriteError);
  EXPECT_EQ(ws.Acc("M.ADD"), before);
  // The next scan stores every message whole.
  EXPECT_EQ(Mail(), kScanDone);
  EXPECT_EQ(ws.Acc("M.ADD").size(),
            before.size() + 300 * MailHeader().size() + log.size());
}

// A file appended to is journalled before its first message, and only
// then: a scan that finds nothing to store neither writes the journal
// nor needs it, while one that finds a message stores nothing without
// it (another scan's journal stands in its way here).
TEST_F(ScanErrors, TheJournalComesWithTheFirstMessageStored) {
  struct Case {
    std::string log;
    std::string mode;
    int result;
  };
  const Case cases[] = {
      {kMail, "ADD", kScanIndexError},
      {"#1 a\r\nb\r\nnobody\r\n", "ADD", kScanDone},
      {"#1 a\r\nb\r\nnobody\r\n", "NEW", kScanIndexError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log + c.mode);
    ws.WriteLog(c.log);
    ws.WriteAcc("M.ADD", "#0\r\n");
    ScanJournal running;
    ASSERT_TRUE(running.Begin(ws.setup.work_dir, ws.dir.File("acc/O.ADD"), 0,
                              "06/12/95"));
    ScanReport report;
    EXPECT_EQ(
        ExtractMail(ws.setup, ws.Log(), MailEntry("M.ADD", c.mode), &report),
        c.result);
    EXPECT_EQ(ws.Acc("M.ADD"), "#0\r\n");
    if (c.result != kScanDone) {
      EXPECT_EQ(report.error_path, ws.dir.File("work/SCAN.JNL"));
    }
    running.End();
  }
  // With the way free, the message is stored.
  ws.WriteLog(kMail);
  EXPECT_EQ(Mail(), kScanDone);
  EXPECT_EQ(ws.Acc("M.ADD"), "#0\r\n" + MailHeader() + kMail);
  EXPECT_FALSE(ws.dir.Exists("work/SCAN.JNL"));
}

}  // namespace
}  // namespace zv::test
