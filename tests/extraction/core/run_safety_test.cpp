// A run against what may happen around it: another program's run in the
// same workspace, an interrupted earlier run, the program's own files
// chosen as capture log.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "extraction/core/capture_log_selection.h"
#include "extraction/core/extraction_run.h"
#include "foundation/core/clock.h"
#include "foundation/core/workspace_lock.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"
#include "support/core/child_process.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"
#include "support/core/write_budget.h"

namespace zv {
namespace {

using test::RecordingUi;
using test::TempDir;
using test::WriteBudget;

const std::string kPrompt = std::string(sjis::kPromptCommand) + "\r\n";

// The settings of a workspace in dir that keeps every file there, its
// capture log "KZ950612.LOG" selected; the counts and the after-run
// handling are the test's.
Settings WorkspaceSettings(const TempDir& dir) {
  Settings s;
  s.start_directory = dir.path();
  s.settings_file = dir.File("ZVFILE.INI");
  s.keyword_file = dir.File("ZVWORD.INI");
  s.system_date = s.base_date = "06/12/95";
  s.log_directory = s.accumulation_directory = s.work_directory = dir.path();
  s.capture_log = dir.File("KZ950612.LOG");
  s.capture_log_present = true;
  return s;
}

class RunSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    dir.Write("ZVWORD.INI",
              "[Message]\r\nSEQ1=0001\r\nTTL1=Board\r\nKEY1=BOARDKEY\r\n"
              "FIL1=MSG1yymm.ADD\r\nFLG1=ADD\r\n");
    dir.Write("KZ950612.LOG", kPrompt + "#123 BOARDKEY\r\nbody\r\n" + kPrompt);
    s = WorkspaceSettings(dir);
    s.after_run = "2";
    s.mail_count = s.other_count = "0";
    s.board_count = "1";
  }

  RunOutcome Run() { return RunExtraction(s, ui, clock); }

  TempDir dir;
  Settings s;
  RecordingUi ui;
  FixedClock clock{"06/12/95", "14:30:05"};
};

TEST_F(RunSafety, RunOfAnotherProgramInTheWorkspaceStopsThisOneFirst) {
  {
    const test::OtherLockHolder other(dir.path());
    ASSERT_TRUE(other.held());
    EXPECT_EQ(Run(), RunOutcome::kStopped);
    ASSERT_EQ(ui.boxes.size(), 1u);  // not even the start question
    EXPECT_EQ(ui.boxes[0].caption, "抽出エラー");
    EXPECT_EQ(ui.boxes[0].text, "ほかの抽出処理が実行中です");
    EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(dir.Exists("MSG19506.ADD"));
    // A settings write waits for the other run, then fails.
    EXPECT_FALSE(StoreSetCount(s.settings_file, KeywordSet::kBoard, 2));
    EXPECT_FALSE(dir.Exists("ZVFILE.INI"));
  }
  ui.boxes.clear();
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);  // the other run has ended
  EXPECT_TRUE(dir.Exists("MSG19506.ADD"));
  EXPECT_TRUE(StoreSetCount(s.settings_file, KeywordSet::kBoard, 2));
}

TEST_F(RunSafety, SettingsWriteInsideTheRunDoesNotLockItselfOut) {
  ui.answers = {MessageAnswer::Ok};
  // The start question comes while the run holds the lock.
  struct WritingUi : RecordingUi {
    Settings* s = nullptr;
    bool written = false;
    MessageAnswer ShowMessage(const MessageBoxRequest& r) override {
      if (!written)
        written = StoreSetCount(s->settings_file, KeywordSet::kBoard, 1);
      return RecordingUi::ShowMessage(r);
    }
  } writing;
  writing.s = &s;
  EXPECT_EQ(RunExtraction(s, writing, clock), RunOutcome::kLogHandled);
  EXPECT_TRUE(writing.written);
}

TEST_F(RunSafety, PlantedLockFileIsReportedAsAWorkFile) {
  dir.Write("ELSEWHERE", "x");
  std::filesystem::create_symlink(dir.File("ELSEWHERE"),
                                  dir.File("ZVLOCK.LCK"));
  EXPECT_EQ(Run(), RunOutcome::kStopped);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "抽出エラー");
  EXPECT_EQ(ui.boxes[0].text, "ワークファイルが開けません ");
  EXPECT_EQ(ui.boxes[0].appended,
            dir.File("ZVLOCK.LCK") +
                " (lock file is a symbolic link: Too many levels of symbolic "
                "links)");
  EXPECT_EQ(dir.Read("ELSEWHERE"), "x");
}

TEST_F(RunSafety, FileSizeLimitIsAWriteErrorNotAKill) {
  std::string log;
  for (int i = 101; i <= 160; ++i)
    log += kPrompt + "#" + std::to_string(i) + " BOARDKEY\r\nbody\r\n";
  dir.Write("KZ950612.LOG", log);
  dir.Write("MSG19506.ADD", "");
  // In a child with the signal at its default, as a program starts.
  const int status = test::InChild([this] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{1000, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    if (Run() != RunOutcome::kStopped) return 2;
    return ui.boxes.back().text == "累積ファイルに書き込めません " ? 0 : 1;
  });
  EXPECT_EQ(status, 0);                     // -1: killed by SIGXFSZ
  EXPECT_EQ(dir.Read("MSG19506.ADD"), "");  // cut back
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
}

TEST_F(RunSafety, OwnFilesAreNeverTakenForTheCaptureLog) {
  dir.Write("ZVFILE.INI", "[Count]\r\nMsg=1\r\n");
  dir.Write("MSG19506.ADD", "stored\r\n");
  dir.Write("MSG19505.ADD", "last month's\r\n");
  dir.Write("MSG.IDX", "#1\r\n");
  std::filesystem::create_symlink(dir.File("MSG19506.ADD"), dir.File("L.LOG"));
  std::filesystem::create_hard_link(dir.File("ZVWORD.INI"), dir.File("H.LOG"));
  s.base_date = "05/30/95";  // the month being browsed counts too
  s.after_run = "3";         // a run would delete the "log"
  WorkspaceLock held;        // made by an earlier run
  ASSERT_TRUE(held.TryAcquire(dir.path()));
  held.Release();
  for (const char* name :
       {"ZVFILE.INI", "ZVWORD.INI", "MSG19506.ADD", "MSG19505.ADD", "MSG.IDX",
        "ZVLOCK.LCK", "L.LOG", "H.LOG"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    const std::string before = dir.Read(name);
    ui.boxes.clear();
    const Settings kept = s;
    EXPECT_FALSE(SelectCaptureLog(s, ui, path));
    EXPECT_EQ(s.capture_log, kept.capture_log);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "");
    EXPECT_EQ(ui.boxes[0].text, "このファイルはログファイルとして使えません ");
    EXPECT_EQ(ui.boxes[0].appended, path);

    ui.boxes.clear();
    s.capture_log = path;  // selected by the log name template
    EXPECT_EQ(Run(), RunOutcome::kStopped);
    ASSERT_EQ(ui.boxes.size(), 1u);  // before the start question
    EXPECT_EQ(ui.boxes[0].text, "このファイルはログファイルとして使えません ");
    EXPECT_EQ(dir.Read(name), before);
    s = kept;
  }
  ui.boxes.clear();
  EXPECT_TRUE(SelectCaptureLog(s, ui, dir.File("KZ950612.LOG")));
  EXPECT_TRUE(ui.boxes.empty());
}

// A workspace whose run goes through every kind of scan: mail, two board
// entries sharing one file that holds messages already, a NEW board
// entry, an other entry; messages read twice; the log renamed after.
struct KillWorkspace {
  explicit KillWorkspace(const TempDir& dir) {
    const std::string sender(sjis::kSenderMark);
    std::string log = "login\r\n" + kPrompt;
    for (int i = 21; i <= 28; ++i)
      log += "#" + std::to_string(i) + "/28 mail\r\ndate\r\n" + sender +
             "HGB0123" + std::to_string(i % 10) + "\r\nbody " +
             std::to_string(i) + "\r\n" + kPrompt;
    for (int i = 1201; i <= 1212; ++i)
      log += "#" + std::to_string(i) + (i % 2 ? " BOARDKEY" : " NEWKEY") +
             " title\r\nboard body " + std::to_string(i) + "\r\n" + kPrompt;
    log += "#1203 BOARDKEY title\r\nboard body 1203\r\n" + kPrompt;
    for (int i = 301; i <= 306; ++i)
      log += "#" + std::to_string(i) +
             " other\r\nline two\r\nOTHERKEY\r\n"
             "other body\r\n" +
             kPrompt;
    dir.Write("KZ950612.LOG", log);
    dir.Write("ZVWORD.INI",
              "[Mail]\r\nTTL1=Mail\r\nKEY1=" + sender +
                  "\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n"
                  "[Message]\r\nSEQ1=0001\r\nTTL1=B1\r\nKEY1=BOARDKEY\r\n"
                  "FIL1=MSGyymm.ADD\r\nFLG1=ADD\r\n"
                  "SEQ2=0002\r\nTTL2=B2\r\nKEY2=title\r\n"
                  "FIL2=MSGyymm.ADD\r\nFLG2=ADD\r\n"
                  "SEQ3=0003\r\nTTL3=B3\r\nKEY3=NEWKEY\r\n"
                  "FIL3=NEWyymm.ADD\r\nFLG3=NEW\r\n"
                  "[Other]\r\nSEQ1=0001\r\nTTL1=O1\r\nKEY1=OTHERKEY\r\n"
                  "FIL1=OTHyymm.ADD\r\nFLG1=ADD\r\n");
    dir.Write("MSG9506.ADD",
              "---<<Message06/11/95>>--- Selecting Text ---------------\r\n"
              "#1201 BOARDKEY title\r\nboard body 1201\r\n");
    dir.Write("NEW9506.ADD", "replaced by the NEW scan\r\n");
    s = WorkspaceSettings(dir);
    s.backup_template = "KZmmddhh.Bff";
    s.after_run = "1";
    s.mail_count = s.other_count = "1";
    s.board_count = "3";
  }

  RunOutcome Run(RecordingUi& ui, WriteFaults* disk = nullptr) const {
    Settings copy = s;
    const FixedClock clock{"06/12/95", "14:30:05"};
    RunHooks hooks;
    hooks.write_faults = disk;
    return RunExtraction(copy, ui, clock, hooks);
  }

  Settings s;
};

// Every file of the workspace but the work files, with its bytes.
std::map<std::string, std::string> UserFiles(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".IDX") || name == "ZVLOCK.LCK" || name == "SCAN.JNL")
      continue;
    files[name] = dir.Read(name);
  }
  return files;
}

void KillThisProcess() { ::kill(::getpid(), SIGKILL); }

TEST(RunKilled, AnyPointPlusOneRerunGivesTheFilesOfOneUninterruptedRun) {
  TempDir reference;
  const KillWorkspace whole(reference);
  RecordingUi whole_ui;
  ASSERT_EQ(whole.Run(whole_ui), RunOutcome::kLogHandled);
  const auto want = UserFiles(reference);
  ASSERT_TRUE(want.count("KZ061214.B30"));  // the log was renamed

  int kills = 0, restores = 0;
  for (int budget = 0;; budget += 11) {
    TempDir dir;
    const KillWorkspace killed(dir);
    // The child writes `budget` bytes (index and accumulation files
    // together, the last piece cut wherever it falls) and dies at once.
    const pid_t child = ::fork();
    if (child == 0) {
      WriteBudget dying_disk(budget, &KillThisProcess);
      RecordingUi ui;
      ::_exit(killed.Run(ui, &dying_disk) == RunOutcome::kLogHandled ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {  // the whole run fitted the budget
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    ++kills;
    SCOPED_TRACE("killed after " + std::to_string(budget) + " bytes");
    RecordingUi ui;
    const RunOutcome rerun = killed.Run(ui);
    EXPECT_EQ(rerun, RunOutcome::kLogHandled);
    if (!ui.boxes.empty() &&
        ui.boxes[0].text == "中断された抽出処理の書き込みを元に戻しました ") {
      ++restores;
      EXPECT_EQ(ui.boxes[0].caption, "");  // the program's own
      EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Information);
    }
    EXPECT_EQ(UserFiles(dir), want);
    EXPECT_FALSE(dir.Exists("SCAN.JNL"));
  }
  EXPECT_GT(kills, 50);
  EXPECT_GT(restores, kills / 2);  // most kill points fall inside a write
}

}  // namespace
}  // namespace zv
