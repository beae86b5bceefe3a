// The import loop: the stop flag between passes, the progress it reports,
// logs that cannot be read, the order of the logs found, the index files
// written at its end.
#include "import/core/import_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import/core/import_messages.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/settings.h"
#include "support/core/child_process.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"
#include "support/core/write_budget.h"

namespace zv {
namespace {

using test::RecordingUi;
using test::TempDir;

const std::string kPrompt = std::string(sjis::kPromptCommand) + "\r\n";

std::string Board(int number) {
  return kPrompt + "#" + std::to_string(number) + " KEY board\r\nbody\r\n";
}

class ImportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir.File("arc"));
    dir.Write("ZVWORD.INI",
              "[Message]\r\nSEQ1=0001\r\nTTL1=B1\r\nKEY1=KEY\r\n"
              "FIL1=MSG1yymm.ADD\r\nFLG1=ADD\r\n"
              "SEQ2=0002\r\nTTL2=B2\r\nKEY2=board\r\n"
              "FIL2=MSG2yymm.ADD\r\nFLG2=ADD\r\n");
    s.start_directory = s.accumulation_directory = s.work_directory =
        s.log_directory = dir.path();
    s.settings_file = dir.File("ZVFILE.INI");
    s.keyword_file = dir.File("ZVWORD.INI");
    s.log_template = "KZyymmdd.LOG";
    s.mail_count = "0";
    s.board_count = "2";
    s.other_count = "0";
    for (int day : {3, 1, 2}) {
      const std::string name =
          "KZ9203" + std::string("0") + std::to_string(day) + ".LOG";
      dir.Write("arc/" + name,
                Board(100 * day) + Board(100 * day + 1) + kPrompt);
    }
  }

  FoundLogs Find() {
    const std::vector<std::string> paths = {dir.File("arc")};
    return FindCaptureLogs(paths, s.log_template);
  }

  TempDir dir;
  Settings s;
  RecordingUi ui;
};

TEST_F(ImportRunTest, LogsComeOldestFirstAndOneDateByName) {
  dir.Write("arc/kz920301.log", Board(1));
  const FoundLogs found = Find();
  std::vector<std::string> names;
  for (const ImportLog& log : found.logs) names.push_back(log.name);
  EXPECT_EQ(names, (std::vector<std::string>{"KZ920301.LOG", "kz920301.log",
                                             "KZ920302.LOG", "KZ920303.LOG"}));
  EXPECT_TRUE(found.skipped.empty());
}

TEST_F(ImportRunTest, AStopAskedForActsBetweenTwoPasses) {
  const FoundLogs found = Find();
  int passes = 0;
  std::vector<std::string> done;
  ImportHooks hooks;
  hooks.entry_done = [&](const ImportLog& log, const EntryScan& scan) {
    done.push_back(log.name + " " + std::to_string(scan.number));
  };
  // Asked for during the first pass (both entries of the first log, one
  // read of it): that pass ends, no second begins.
  hooks.stop = [&] { return ++passes > 1; };
  ImportSummary summary;
  EXPECT_EQ(RunImport(s, found.logs, ui, hooks, &summary),
            ImportOutcome::kCancelled);
  EXPECT_EQ(done,
            (std::vector<std::string>{"KZ920301.LOG 1", "KZ920301.LOG 2"}));
  EXPECT_EQ(summary.logs, 1u);
  EXPECT_FALSE(summary.last_log_partly);
  EXPECT_EQ(summary.stored, 2u + 2u);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, ImportCancelledBox().text);
  // Neither entry read the second log.
  EXPECT_NE(dir.Read("MSG19203.ADD").find("#101"), std::string::npos);
  EXPECT_EQ(dir.Read("MSG19203.ADD").find("#201"), std::string::npos);
  EXPECT_EQ(dir.Read("MSG29203.ADD").find("#201"), std::string::npos);
}

TEST_F(ImportRunTest, TheSummaryTellsALogStoppedInItsMiddle) {
  // Both entries name one file: the second sees what the first stored
  // only in a pass of its own, two passes a log.
  dir.Write("ZVWORD.INI",
            "[Message]\r\nSEQ1=0001\r\nTTL1=B1\r\nKEY1=KEY\r\n"
            "FIL1=MSG1yymm.ADD\r\nFLG1=ADD\r\n"
            "SEQ2=0002\r\nTTL2=B2\r\nKEY2=board\r\n"
            "FIL2=MSG1yymm.ADD\r\nFLG2=ADD\r\n");
  const FoundLogs found = Find();
  struct Case {
    int passes_before_stop;
    std::size_t logs;
    bool partly;
    std::uint64_t stored;
  };
  // A stop after 1 pass falls in the middle of the first log, after 2
  // between two logs, after 3 in the middle of the second. The second
  // entry finds every message stored by the first.
  for (const Case c :
       {Case{1, 0, true, 2}, Case{2, 1, false, 2}, Case{3, 1, true, 4}}) {
    SCOPED_TRACE(c.passes_before_stop);
    for (const char* name : {"MSG19203.ADD", "MSG29203.ADD"})
      std::filesystem::remove(dir.File(name));
    int passes = 0;
    ImportHooks hooks;
    hooks.stop = [&] { return ++passes > c.passes_before_stop; };
    ImportSummary summary;
    EXPECT_EQ(RunImport(s, found.logs, ui, hooks, &summary),
              ImportOutcome::kCancelled);
    EXPECT_EQ(summary.logs, c.logs);
    EXPECT_EQ(summary.last_log_partly, c.partly);
    EXPECT_EQ(summary.stored, c.stored);
    // What the files hold, message for message.
    std::uint64_t in_files = 0;
    for (const char* name : {"MSG19203.ADD", "MSG29203.ADD"}) {
      if (!dir.Exists(name)) continue;
      const std::string text = dir.Read(name);
      for (std::size_t at = text.find("\n#"); at != std::string::npos;
           at = text.find("\n#", at + 1))
        ++in_files;
    }
    EXPECT_EQ(in_files, summary.stored);
  }
}

TEST_F(ImportRunTest, ProgressRisesToTheWholeAndNamesEachLog) {
  const FoundLogs found = Find();
  std::vector<ImportProgress> seen;
  ImportHooks hooks;
  hooks.progress = [&](const ImportProgress& p) { seen.push_back(p); };
  ImportSummary summary;
  ASSERT_EQ(RunImport(s, found.logs, ui, hooks, &summary),
            ImportOutcome::kImported);
  ASSERT_FALSE(seen.empty());
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i].done, seen[i - 1].done) << i;
    EXPECT_GE(seen[i].log_index, seen[i - 1].log_index) << i;
  }
  EXPECT_EQ(seen.front().done, 0.0);
  EXPECT_DOUBLE_EQ(seen.back().done, 1.0);
  EXPECT_EQ(seen.back().log_index, 2u);
  EXPECT_EQ(seen.back().log_count, 3u);
  EXPECT_EQ(seen.back().log->name, "KZ920303.LOG");
  // One pass for both entries reads every log once.
  EXPECT_EQ(seen.back().bytes_scanned, found.total_bytes());
  EXPECT_EQ(summary.logs, 3u);
  EXPECT_EQ(summary.stored, 12u);
}

TEST_F(ImportRunTest, ALogGoneBeforeItsTurnIsNamedAndPassedOver) {
  const FoundLogs found = Find();
  std::filesystem::remove(dir.File("arc/KZ920302.LOG"));
  std::vector<std::string> skipped;
  ImportHooks hooks;
  hooks.log_skipped = [&](const SkippedFile& f) { skipped.push_back(f.path); };
  ImportSummary summary;
  EXPECT_EQ(RunImport(s, found.logs, ui, hooks, &summary),
            ImportOutcome::kImported);
  EXPECT_EQ(skipped, std::vector<std::string>{dir.File("arc/KZ920302.LOG")});
  EXPECT_EQ(summary.logs, 2u);
  EXPECT_EQ(summary.files_skipped, 1u);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ImportRunTest, TheWorkspacesOwnFilesAreNeverReadAsLogs) {
  // An entry whose accumulation file of a day is that day's log.
  dir.Write("ZVWORD.INI",
            "[Message]\r\nSEQ1=0001\r\nTTL1=B1\r\nKEY1=KEY\r\n"
            "FIL1=KZyymmdd.LOG\r\nFLG1=ADD\r\n");
  s.board_count = "1";
  s.accumulation_directory = dir.File("arc");
  const FoundLogs found = Find();
  const std::string before = dir.Read("arc/KZ920302.LOG");
  std::vector<std::string> skipped;
  ImportHooks hooks;
  hooks.log_skipped = [&](const SkippedFile& f) {
    EXPECT_EQ(f.reason, SkipReason::kOwnFile);
    skipped.push_back(f.path);
  };
  ImportSummary summary;
  EXPECT_EQ(RunImport(s, found.logs, ui, hooks, &summary),
            ImportOutcome::kImported);
  EXPECT_EQ(skipped.size(), 3u);
  EXPECT_EQ(summary.files_skipped, 3u);
  EXPECT_EQ(summary.stored, 0u);
  EXPECT_EQ(dir.Read("arc/KZ920302.LOG"), before);
}

// What an import stored: its accumulation files.
std::map<std::string, std::string> Stored(const TempDir& dir) {
  return dir.AccumulationFiles();
}

void KillThisProcess() { ::kill(::getpid(), SIGKILL); }

TEST_F(ImportRunTest, KilledAnywhereThenRunAgainItStoresNothingTwice) {
  // The index files are written once, at the end: a kill on the way
  // leaves none of another time (each is emptied at its first scan),
  // and nothing read from them decides what is stored.
  const FoundLogs found = Find();
  ASSERT_EQ(RunImport(s, found.logs, ui, {}, nullptr),
            ImportOutcome::kImported);
  const auto want = Stored(dir);
  const std::string want_index = dir.Read("MSG.IDX");
  ASSERT_EQ(want.size(), 2u);
  ASSERT_NE(want_index, "");
  int kills = 0;
  for (int budget = 0;; budget += 13) {
    for (const auto& [name, bytes] : want)
      std::filesystem::remove(dir.File(name));
    dir.Write("MSG.IDX", "a line of another time\r\n");
    // The child writes `budget` bytes (accumulation and index files
    // together, the last piece cut wherever it falls) and dies at once.
    const int status = test::InChild([&] {
      test::WriteBudget dying_disk(budget, &KillThisProcess);
      RecordingUi child_ui;
      ImportHooks hooks;
      hooks.write_faults = &dying_disk;
      return RunImport(s, found.logs, child_ui, hooks, nullptr) ==
                     ImportOutcome::kImported
                 ? 0
                 : 1;
    });
    if (status != -1) {  // the whole import fitted the budget
      EXPECT_EQ(status, 0);
      EXPECT_EQ(dir.Read("MSG.IDX"), want_index);
      break;
    }
    ++kills;
    SCOPED_TRACE("killed after " + std::to_string(budget) + " bytes");
    EXPECT_EQ(dir.Read("MSG.IDX").find("another time"), std::string::npos);
    EXPECT_EQ(RunImport(s, found.logs, ui, {}, nullptr),
              ImportOutcome::kImported);
    EXPECT_EQ(Stored(dir), want);
  }
  EXPECT_GT(kills, 20);
}

TEST_F(ImportRunTest, AnIndexFileThatCannotBeWrittenAtTheEndStopsWithItsBox) {
  const FoundLogs found = Find();
  ImportHooks hooks;
  // Once the first scan has emptied it, MSG.IDX is made a directory.
  const std::string index = dir.File("MSG.IDX");
  hooks.entry_done = [&](const ImportLog&, const EntryScan&) {
    if (std::filesystem::is_directory(index)) return;
    std::filesystem::remove(index);
    std::filesystem::create_directory(index);
  };
  ImportSummary summary;
  EXPECT_EQ(RunImport(s, found.logs, ui, hooks, &summary),
            ImportOutcome::kStopped);
  EXPECT_EQ(summary.logs, 3u);  // every log was stored
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "ワークファイルが開けません ");
  EXPECT_EQ(ui.boxes[0].appended, index + " (Is a directory)");
}

TEST(ImportMessages, QuestionAndSummaryTexts) {
  const MessageBoxRequest ask = ImportQuestionBox(12);
  EXPECT_EQ(ask.caption, "実行確認");
  EXPECT_EQ(ask.text, "12個のログファイルを取り込みます");
  EXPECT_EQ(ask.buttons, MessageButtons::OkCancel);
  ImportSummary summary;
  summary.logs = 3;
  summary.stored = 40;
  summary.skipped = 5;
  summary.files_skipped = 2;
  EXPECT_EQ(ImportSummaryBox(summary).text,
            "3個のログファイルを取り込みました\n"
            "格納 40件　既存 5件　除外ファイル 2個");
  // Stopped in the middle of the fourth log, whose first scans stored.
  summary.last_log_partly = true;
  EXPECT_EQ(ImportSummaryBox(summary).text,
            "3個のログファイルを取り込みました（次の1個は途中まで）\n"
            "格納 40件　既存 5件　除外ファイル 2個");
}

}  // namespace
}  // namespace zv
