#include "extraction/core/scan_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "extraction/core/work_files.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

constexpr const char* kRestoredText =
    "中断された抽出処理の書き込みを元に戻しました ";

// Every file counts as the workspace's (the workspace's own check is
// tried with real settings by the run's tests).
const JournalFileCheck kAny = [](const JournalRecord&) { return true; };

bool Restore(const TempDir& dir, UserInterface& ui) {
  return ReportJournalRestore(RestoreScanJournal(dir.path(), kAny), ui);
}

TEST(ScanJournal, LeftByAScanThatNeverEndedItCutsTheFileBack) {
  TempDir dir;
  dir.Write("MAIL9506.ADD", "stored before\r\n");
  {
    ScanJournal journal;
    ASSERT_TRUE(
        journal.Begin(dir.path(), dir.File("MAIL9506.ADD"), 15, "06/12/95"));
    EXPECT_TRUE(dir.Exists("SCAN.JNL"));
    dir.Write("MAIL9506.ADD", "stored before\r\n#12 cut off in the mid");
    // Its scan still runs: nothing is touched, not even at exit.
    EXPECT_EQ(RestoreScanJournal(dir.path(), kAny).result,
              JournalRestore::kNone);
    RemoveWorkFiles(dir.path());
    EXPECT_TRUE(dir.Exists("SCAN.JNL"));
    ScanJournal second;
    EXPECT_FALSE(
        second.Begin(dir.path(), dir.File("OTHER.ADD"), 0, "06/12/95"));
  }  // killed here: the journal stays, its lock goes
  RemoveWorkFiles(dir.path());
  EXPECT_TRUE(dir.Exists("SCAN.JNL"));

  test::RecordingUi ui;
  EXPECT_TRUE(Restore(dir, ui));
  EXPECT_EQ(dir.Read("MAIL9506.ADD"), "stored before\r\n");
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "");
  EXPECT_EQ(ui.boxes[0].text, kRestoredText);
  EXPECT_EQ(ui.boxes[0].appended, dir.File("MAIL9506.ADD"));
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Information);

  ui.boxes.clear();  // nothing more to restore
  EXPECT_TRUE(Restore(dir, ui));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(ScanJournal, EndedScanLeavesNoJournalAndFilesAreNeverLengthened) {
  TempDir dir;
  dir.Write("A.ADD", "abc");
  {
    ScanJournal journal;
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("A.ADD"), 3, "06/12/95"));
    journal.End();
  }
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
  {
    ScanJournal journal;  // a file shorter than recorded stays as it is
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("A.ADD"), 10, "06/12/95"));
  }
  EXPECT_EQ(RestoreScanJournal(dir.path(), kAny).result,
            JournalRestore::kRestored);
  EXPECT_EQ(dir.Read("A.ADD"), "abc");
  {
    ScanJournal journal;  // nor is a missing file made
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("NONE.ADD"), 0, "06/12/95"));
  }
  EXPECT_EQ(RestoreScanJournal(dir.path(), kAny).result,
            JournalRestore::kRestored);
  EXPECT_FALSE(dir.Exists("NONE.ADD"));
  ScanJournal journal;
  EXPECT_FALSE(
      journal.Begin(dir.File("missing"), dir.File("A.ADD"), 0, "06/12/95"));
}

TEST(ScanJournal, FileThatCannotBeCutBackKeepsItsJournalAndStopsTheRun) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("D.ADD"));
  {
    ScanJournal journal;
    ASSERT_TRUE(journal.Begin(dir.path(), dir.File("D.ADD"), 0, "06/12/95"));
  }
  test::RecordingUi ui;
  EXPECT_FALSE(Restore(dir, ui));
  EXPECT_TRUE(dir.Exists("SCAN.JNL"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "抽出エラー");
  EXPECT_EQ(ui.boxes[0].text, "累積ファイルが開けません ");
  EXPECT_EQ(ui.boxes[0].appended, dir.File("D.ADD") + " (Is a directory)");
}

// A journal acts only in the work directory it was written in, on an
// absolute path its workspace takes for one of its files; every other
// is left, the victim untouched, with a box that names the journal and
// says how to go on.
TEST(ScanJournal, PlantedForgedAndCopiedJournalsAreNeverActedOn) {
  TempDir dir;
  dir.Write("VICTIM.ADD", "keep all of this");
  {
    TempDir other;  // a journal of another work directory, copied here
    ScanJournal journal;
    ASSERT_TRUE(
        journal.Begin(other.path(), dir.File("VICTIM.ADD"), 0, "06/12/95"));
    std::filesystem::copy_file(other.File("SCAN.JNL"), dir.File("COPIED"));
  }
  const std::string identity = [&] {
    struct stat st {};
    ::stat(dir.path().c_str(), &st);
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
  }();
  const std::string forged = "ZORVIK SCAN JOURNAL 2\n" + identity +
                             "\n06/12/95\n0\n" + dir.File("VICTIM.ADD");
  dir.Write("REAL.JNL", forged);
  const auto write = [](const char* text) {
    return [text](const TempDir& d) { d.Write("SCAN.JNL", text); };
  };
  const char* const kUnreadable =
      "中断された抽出処理の記録が読めません\n"
      "確かめてから削除すると抽出を続けられます ";
  const char* const kForeign =
      "中断された抽出処理の記録はこの作業フォルダーのものではありません\n"
      "累積ファイルには触れていません\n"
      "確かめてから削除すると抽出を続けられます ";
  const struct {
    const char* what;
    std::function<void(const TempDir&)> plant;
    JournalFileCheck ours;
    const char* text;
  } cases[] = {
      {"symbolic link",
       [](const TempDir& d) {
         std::filesystem::create_symlink(d.File("REAL.JNL"),
                                         d.File("SCAN.JNL"));
       },
       kAny, kUnreadable},
      {"second hard link",
       [](const TempDir& d) {
         std::filesystem::create_hard_link(d.File("REAL.JNL"),
                                           d.File("SCAN.JNL"));
       },
       kAny, kUnreadable},
      {"garbage", write("0\nx"), kAny, kUnreadable},
      {"by hand, of the old form",
       [&](const TempDir& d) {
         d.Write("SCAN.JNL",
                 "ZORVIK SCAN JOURNAL 1\n0\n" + d.File("VICTIM.ADD"));
       },
       kAny, kUnreadable},
      {"FIFO",
       [](const TempDir& d) { ::mkfifo(d.File("SCAN.JNL").c_str(), 0600); },
       kAny, kUnreadable},
      {"copied from another work directory",
       [](const TempDir& d) {
         std::filesystem::rename(d.File("COPIED"), d.File("SCAN.JNL"));
       },
       kAny, kForeign},
      {"a relative path",
       [&](const TempDir& d) {
         d.Write("SCAN.JNL", "ZORVIK SCAN JOURNAL 2\n" + identity +
                                 "\n06/12/95\n0\nVICTIM.ADD");
       },
       kAny, kForeign},
      {"a file the workspace does not take",
       [&](const TempDir& d) { d.Write("SCAN.JNL", forged); },
       [](const JournalRecord&) { return false; }, kForeign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.File("SCAN.JNL"));
    c.plant(dir);
    test::RecordingUi ui;
    EXPECT_FALSE(
        ReportJournalRestore(RestoreScanJournal(dir.path(), c.ours), ui));
    EXPECT_EQ(dir.Read("VICTIM.ADD"), "keep all of this");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "抽出エラー");
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_TRUE(ui.boxes[0].appended.starts_with(dir.File("SCAN.JNL")))
        << ui.boxes[0].appended;
  }
  // The forged journal with this directory's identity and a file the
  // workspace takes is acted on: the check is the workspace's own.
  std::filesystem::remove(dir.File("SCAN.JNL"));
  dir.Write("SCAN.JNL", forged);
  EXPECT_EQ(RestoreScanJournal(dir.path(), kAny).result,
            JournalRestore::kRestored);
}

}  // namespace
}  // namespace zv
