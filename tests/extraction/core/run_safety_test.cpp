// A run against what may happen around it: another program's run in the
// same workspace, an interrupted earlier run, the program's own files
// chosen as capture log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "extraction/core/extraction_run.h"
#include "foundation/core/clock.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"
#include "support/core/child_process.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::RecordingUi;
using test::TempDir;

const std::string kPrompt = std::string(sjis::kPromptCommand) + "\r\n";

class RunSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    dir.Write("ZVWORD.INI",
              "[Message]\r\nSEQ1=0001\r\nTTL1=Board\r\nKEY1=BOARDKEY\r\n"
              "FIL1=MSG1yymm.ADD\r\nFLG1=ADD\r\n");
    dir.Write("KZ950612.LOG", kPrompt + "#123 BOARDKEY\r\nbody\r\n" + kPrompt);
    s.start_directory = dir.path();
    s.settings_file = dir.File("ZVFILE.INI");
    s.keyword_file = dir.File("ZVWORD.INI");
    s.system_date = s.base_date = "06/12/95";
    s.log_directory = s.accumulation_directory = s.work_directory = dir.path();
    s.after_run = "2";
    s.mail_count = s.other_count = "0";
    s.board_count = "1";
    s.capture_log = dir.File("KZ950612.LOG");
    s.capture_log_present = true;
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
  EXPECT_EQ(ui.boxes[0].appended, dir.File("ZVLOCK.LCK"));
  EXPECT_EQ(dir.Read("ELSEWHERE"), "x");
}

}  // namespace
}  // namespace zv
