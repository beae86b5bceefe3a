// The index files of a run that keeps its indexes in memory and writes
// them once at its end (IndexWrites::kAtEnd), against scans that each
// build and write their own: the same accumulation files after every
// scan and, once written, the same index files; before, only emptied
// ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extraction/core/index_cache.h"
#include "extraction/core/scan_fixture.h"
#include "foundation/core/file_system.h"

namespace zv::test {
namespace {

const char* const kIndexes[] = {"work/MAIL.IDX", "work/MSG.IDX",
                                "work/OTH.IDX"};

// A day's log: mails listed from #1 (some of them the days before
// listed too), board messages of growing numbers that overlap the day
// before, other messages; each display ends at a prompt.
std::string DayLog(int day) {
  std::string log;
  for (int i = 1; i <= 6; ++i) {
    const int mail = day * 3 + i;  // three of yesterday's again
    log += "#" + std::to_string(i) + "/6 95/06/0" + std::to_string(mail % 9) +
           "\r\nsubject " + std::to_string(mail) + "\r\n" + kSender + "ZV" +
           std::to_string(mail) + "\r\nbody\r\n";
  }
  log += kPromptCommand + "\r\n";
  for (int n = 100 + day * 5; n < 112 + day * 5; ++n)
    log += "#" + std::to_string(n) + (n % 3 ? " K" : " title") +
           " x\r\nline two\r\n" + (n % 2 ? "b" : "K") + "\r\n";
  log += kPromptNumber + "\r\n";
  return log;
}

TEST(IndexFiles, WrittenOnceTheyHoldWhatEveryScanWrote) {
  // Two board entries on two files share MSG.IDX; an other entry in
  // "NEW" mode empties the file the entry before it built OTH.IDX of;
  // the mail file is changed between two days (read again); day 4 is
  // day 1 again (all skipped).
  const EntryRun entries[] = {
      {&ExtractMail, "T," + kSender + ",MAILyymm.ADD,ADD", "MAIL9506.ADD"},
      {&ExtractBoardMessages, "1,T,K,B1yymm.ADD,ADD", "B19506.ADD"},
      {&ExtractBoardMessages, "2,T,title,B2yymm.ADD,ADD", "B29506.ADD"},
      {&ExtractOtherMessages, "1,T,b,Oyymm.ADD,ADD", "O9506.ADD"},
      {&ExtractOtherMessages, "2,T,K,Oyymm.ADD,NEW", "O9506.ADD"},
  };
  ScanWorkspace each;
  ScanWorkspace once;
  once.dir.Write("work/MSG.IDX", "a stale line\r\n");
  IndexCache cache(IndexWrites::kAtEnd);
  once.setup.index_cache = &cache;
  for (int day = 1; day <= 4; ++day) {
    const std::string log = DayLog(day == 4 ? 1 : day);
    each.WriteLog(log);
    once.WriteLog(log);
    each.setup.system_date = once.setup.system_date =
        "06/0" + std::to_string(day) + "/95";
    if (day == 3)
      for (ScanWorkspace* ws : {&each, &once})
        ws->WriteAcc("MAIL9506.ADD", ws->Acc("MAIL9506.ADD") + MailHeader() +
                                         "#9 by hand\r\nx\r\ny\r\n");
    for (const EntryRun& e : entries) {
      SCOPED_TRACE(std::to_string(day) + " " + e.line);
      ScanReport a;
      ScanReport b;
      ASSERT_EQ(e.run(each.setup, each.Log(), e.line, &a), kScanDone);
      ASSERT_EQ(e.run(once.setup, once.Log(), e.line, &b), kScanDone);
      EXPECT_EQ(a.stored, b.stored);
      EXPECT_EQ(a.skipped, b.skipped);
      ASSERT_TRUE(each.Acc(e.file) == once.Acc(e.file));
    }
  }
  EXPECT_GT(cache.reused(), 6u);
  // Till the end each is emptied: no index of another time.
  for (const char* index : kIndexes) EXPECT_EQ(once.dir.Read(index), "");
  ASSERT_TRUE(cache.WriteIndexFiles());
  for (const char* index : kIndexes) {
    SCOPED_TRACE(index);
    EXPECT_NE(each.dir.Read(index), "");
    EXPECT_EQ(once.dir.Read(index), each.dir.Read(index));
  }
  // Written once: the cache lets go of them.
  std::filesystem::remove(once.dir.File("work/MAIL.IDX"));
  ASSERT_TRUE(cache.WriteIndexFiles());
  EXPECT_FALSE(once.dir.Exists("work/MAIL.IDX"));
}

TEST(IndexFiles, OneThatCannotBeWrittenFailsItsFirstScanOrTheEnd) {
  ScanWorkspace ws;
  IndexCache cache(IndexWrites::kAtEnd);
  ws.setup.index_cache = &cache;
  const std::string entry = "T," + kSender + ",M.ADD,ADD";
  const std::string index = ws.dir.File("work/MAIL.IDX");
  ws.WriteLog(DayLog(1));
  std::filesystem::create_directory(index);
  ScanReport report;
  EXPECT_EQ(ExtractMail(ws.setup, ws.Log(), entry, &report), kScanIndexError);
  EXPECT_EQ(report.error_path, index);
  EXPECT_FALSE(ws.HasAcc("M.ADD"));
  std::filesystem::remove(index);
  ASSERT_EQ(ExtractMail(ws.setup, ws.Log(), entry), kScanDone);
  ws.WriteLog(DayLog(2));
  ASSERT_EQ(ExtractMail(ws.setup, ws.Log(), entry), kScanDone);
  // Taken away after its first scan: the end tells.
  std::filesystem::remove(index);
  std::filesystem::create_directory(index);
  std::string failed;
  EXPECT_FALSE(cache.WriteIndexFiles(nullptr, &failed));
  EXPECT_EQ(failed, index);
}

TEST(IndexFiles, TheFilesNoScanOfALogUsedAreLetGo) {
  // A run of dated logs moves from June to July: June's identities are
  // held no longer; a file every log uses stays known.
  ScanWorkspace ws;
  IndexCache cache(IndexWrites::kAtEnd);
  ws.setup.index_cache = &cache;
  const std::string entry = "1,T,K,Byymm.ADD,ADD";
  struct Day {
    const char* date;
    int log;
    std::uint64_t reused;  // builds answered from memory so far
    bool stored;           // anything new
  };
  const Day days[] = {{"06/30/95", 1, 0, true},
                      {"07/01/95", 2, 0, true},
                      {"07/02/95", 3, 1, true},
                      {"06/30/95", 1, 1, false}};  // read from the file
  for (const Day& d : days) {
    SCOPED_TRACE(d.date);
    ws.setup.system_date = d.date;
    ws.WriteLog(DayLog(d.log));
    ScanReport report;
    ASSERT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), entry, &report),
              kScanDone);
    cache.EndLog();
    EXPECT_EQ(cache.reused(), d.reused);
    EXPECT_EQ(report.stored > 0, d.stored);
  }
}

}  // namespace
}  // namespace zv::test
