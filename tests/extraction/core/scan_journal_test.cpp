#include "extraction/core/scan_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "extraction/core/work_files.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

constexpr const char* kRestoredText =
    "中断された抽出処理の書き込みを元に戻しました ";

TEST(ScanJournal, LeftByAScanThatNeverEndedItCutsTheFileBack) {
  TempDir dir;
  dir.Write("MAIL9506.ADD", "stored before\r\n");
  {
    ScanJournal journal;
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("MAIL9506.ADD"), 15));
    EXPECT_TRUE(dir.Exists("SCAN.JNL"));
    dir.Write("MAIL9506.ADD", "stored before\r\n#12 cut off in the mid");
    // Its scan still runs: nothing is touched, not even at exit.
    EXPECT_EQ(RestoreScanJournal(dir.path()).result, JournalRestore::kNone);
    RemoveWorkFiles(dir.path());
    EXPECT_TRUE(dir.Exists("SCAN.JNL"));
    ScanJournal second;
    EXPECT_FALSE(second.Begin(dir.path(), dir.File("OTHER.ADD"), 0));
  }  // killed here: the journal stays, its lock goes
  RemoveWorkFiles(dir.path());
  EXPECT_TRUE(dir.Exists("SCAN.JNL"));

  test::RecordingUi ui;
  EXPECT_TRUE(RestoreInterruptedScans(dir.path(), ui));
  EXPECT_EQ(dir.Read("MAIL9506.ADD"), "stored before\r\n");
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "");
  EXPECT_EQ(ui.boxes[0].text, kRestoredText);
  EXPECT_EQ(ui.boxes[0].appended, dir.File("MAIL9506.ADD"));
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Information);

  ui.boxes.clear();  // nothing more to restore
  EXPECT_TRUE(RestoreInterruptedScans(dir.path(), ui));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(ScanJournal, EndedScanLeavesNoJournalAndFilesAreNeverLengthened) {
  TempDir dir;
  dir.Write("A.ADD", "abc");
  {
    ScanJournal journal;
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("A.ADD"), 3));
    journal.End();
  }
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
  {
    ScanJournal journal;  // a file shorter than recorded stays as it is
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("A.ADD"), 10));
  }
  EXPECT_EQ(RestoreScanJournal(dir.path()).result, JournalRestore::kRestored);
  EXPECT_EQ(dir.Read("A.ADD"), "abc");
  {
    ScanJournal journal;  // nor is a missing file made
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("NONE.ADD"), 0));
  }
  EXPECT_EQ(RestoreScanJournal(dir.path()).result, JournalRestore::kRestored);
  EXPECT_FALSE(dir.Exists("NONE.ADD"));
  ScanJournal journal;
  EXPECT_FALSE(journal.Begin(dir.File("missing"), dir.File("A.ADD"), 0));
}

TEST(ScanJournal, FileThatCannotBeCutBackKeepsItsJournalAndStopsTheRun) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("D.ADD"));
  {
    ScanJournal journal;
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("D.ADD"), 0));
  }
  test::RecordingUi ui;
  EXPECT_FALSE(RestoreInterruptedScans(dir.path(), ui));
  EXPECT_TRUE(dir.Exists("SCAN.JNL"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "抽出エラー");
  EXPECT_EQ(ui.boxes[0].text, "累積ファイルが開けません ");
  EXPECT_EQ(ui.boxes[0].appended, dir.File("D.ADD"));
}

TEST(ScanJournal, PlantedJournalsAreNeverActedOn) {
  TempDir dir;
  dir.Write("VICTIM.ADD", "keep all of this");
  const std::string journal =
      "ZORVIK SCAN JOURNAL 1\n0\n" + dir.File("VICTIM.ADD");
  dir.Write("REAL.JNL", journal);
  const struct {
    const char* what;
    void (*plant)(const TempDir&);
  } cases[] = {
      {"symbolic link",
       [](const TempDir& d) {
         std::filesystem::create_symlink(d.File("REAL.JNL"),
                                         d.File("SCAN.JNL"));
       }},
      {"second hard link",
       [](const TempDir& d) {
         std::filesystem::create_hard_link(d.File("REAL.JNL"),
                                           d.File("SCAN.JNL"));
       }},
      {"not a journal", [](const TempDir& d) { d.Write("SCAN.JNL", "0\nx"); }},
      {"FIFO",
       [](const TempDir& d) { ::mkfifo(d.File("SCAN.JNL").c_str(), 0600); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.File("SCAN.JNL"));
    c.plant(dir);
    test::RecordingUi ui;
    EXPECT_FALSE(RestoreInterruptedScans(dir.path(), ui));
    EXPECT_EQ(dir.Read("VICTIM.ADD"), "keep all of this");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "ワークファイルが開けません ");
    EXPECT_EQ(ui.boxes[0].appended, dir.File("SCAN.JNL"));
  }
}

}  // namespace
}  // namespace zv
