/*
 * Runs the whole extraction on a small capture log in a temporary directory and checks the message
 * boxes, the files written and what becomes of the log. A run first checks the keyword entries and
 * the log, then asks, scans the mail, board and other entries in that order, and last handles the
 * log as after_run says. The run changes the Settings it is given, while RecordingUi keeps the
 * boxes and cursor changes in order, so the tests compare both afterwards. The last tests call the
 * box texts, the log selection and the work file removal directly.
 */
#include "extraction/core/extraction_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "extraction/core/capture_log_selection.h"
#include "extraction/core/run_messages.h"
#include "extraction/core/work_files.h"
#include "foundation/core/clock.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/settings.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"
#include "support/core/unreadable_paths.h"
#include "support/core/write_budget.h"

namespace zv {
namespace {

using sjis::kPromptNumberOrCommand;
using sjis::kSenderMark;
using test::RecordingUi;
using test::TempDir;

// This line closes each message of the sample log; neither it nor the login banner turns up in the
// expected mail file.
const std::string kPrompt = std::string(kPromptNumberOrCommand) + "\r\n";

// Two mails, one board message (keywords BOARDKEY and "first"), one
// other message (OTHERKEY in its third line).
std::string SampleLog() {
  // The sender mark is also the keyword of the mail entry, so both mails match it. The line "#123
  // BOARDKEY first" holds the keywords of two board entries, and the one message is stored in both
  // their files.
  const std::string sender(kSenderMark);
  return "login banner\r\n" + kPrompt + "#1/2 mail one\r\ndate one\r\n" +
         sender + "HGB01234\r\nbody one\r\n" + kPrompt +
         "#2/2 mail two\r\ndate two\r\n" + sender + "KTC05678\r\nbody two\r\n" +
         kPrompt + "#123 BOARDKEY first\r\nboard body\r\n" + kPrompt +
         "#301 other\r\nline two\r\nOTHERKEY three\r\nother body\r\n" + kPrompt;
}

// board_mode sets the mode of the first board entry alone: ADD adds to the file that is there, NEW
// writes it anew. The letters yymm in a file name are filled in from the date, so 06/12/95 turns
// MAILyymm.ADD into MAIL9506.ADD.
std::string KeywordFile(std::string_view board_mode = "ADD") {
  const std::string mode(board_mode);
  return "[Mail]\r\nTTL1=Mail\r\nKEY1=" + std::string(kSenderMark) +
         "\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n"
         "[Message]\r\nSEQ1=0001\r\nTTL1=Board1\r\nKEY1=BOARDKEY\r\n"
         "FIL1=MSG1yymm.ADD\r\nFLG1=" +
         mode +
         "\r\nSEQ2=0002\r\nTTL2=Board2\r\nKEY2=first\r\n"
         "FIL2=MSG2yymm.ADD\r\nFLG2=ADD\r\n"
         "[Other]\r\nSEQ1=0001\r\nTTL1=Other1\r\nKEY1=OTHERKEY\r\n"
         "FIL1=OTH0yymm.ADD\r\nFLG1=ADD\r\n";
}

// Every test starts from a run that succeeds and then spoils or changes one thing. All directories
// are the same temporary one, so a test that needs to tell them apart must set its own.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    dir.Write("ZVWORD.INI", KeywordFile());
    dir.Write("KZ950612.LOG", SampleLog());
    s.start_directory = dir.path();
    s.settings_file = dir.File("ZVFILE.INI");
    s.keyword_file = dir.File("ZVWORD.INI");
    s.system_date = s.base_date = "06/12/95";
    s.log_directory = s.accumulation_directory = s.work_directory = dir.path();
    s.log_template = "KZyymmdd.LOG";
    // Filled in from the clock below: 06/12/95 at 14:30:05 gives KZ061214.B30, with the minutes in
    // place of ff.
    s.backup_template = "KZmmddhh.Bff";
    // "1" renames the log to its backup name, "2" keeps it and "3" deletes it.
    s.after_run = "2";
    // The three counts match the entries KeywordFile holds: one mail, two board and one other.
    s.mail_count = "1";
    s.board_count = "2";
    s.other_count = "1";
    s.capture_log = dir.File("KZ950612.LOG");
    s.capture_log_present = true;
  }

  // Entries pile up over several runs in one test unless it clears them. An entry whose scan fails
  // is not reported through entry_done, so entries holds just the finished and the absent ones.
  RunOutcome Run() {
    RunHooks hooks;
    hooks.entry_done = [this](const EntryScan& e) { entries.push_back(e); };
    return RunExtraction(s, ui, clock, hooks);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : ui.boxes) t.push_back(b.text);
    return t;
  }

  TempDir dir;
  Settings s;
  RecordingUi ui;
  FixedClock clock{"06/12/95", "14:30:05"};
  std::vector<EntryScan> entries;
};

// The appended part of a box, a path in most uses here, is not compared; tests that care about it
// check it themselves.
void ExpectBox(const MessageBoxRequest& box, std::string_view caption,
               std::string_view text, MessageButtons buttons,
               MessageIcon icon) {
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.buttons, buttons);
  EXPECT_EQ(box.icon, icon);
}

TEST_F(RunTest, ScansEveryEntryInOrderAndKeepsTheLog) {
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);

  ASSERT_EQ(ui.boxes.size(), 2u);
  ExpectBox(ui.boxes[0], "実行確認", "抽出処理を開始します",
            MessageButtons::OkCancel, MessageIcon::Question);
  ExpectBox(ui.boxes[1], "実行確認", "抽出処理を終了しました",
            MessageButtons::Ok, MessageIcon::Exclamation);
  // The wait cursor goes on once and off once for the whole run, not once per entry.
  EXPECT_EQ(ui.wait_cursor, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ui.log_commands.empty());

  // The fatal check also keeps the loop below within the four rows of want.
  ASSERT_EQ(entries.size(), 4u);
  const struct {
    KeywordSet set;
    int number;
    const char* title;
    const char* file;
  } want[] = {{KeywordSet::kMail, 1, "Mail", "MAIL9506.ADD"},
              {KeywordSet::kBoard, 1, "Board1", "MSG19506.ADD"},
              {KeywordSet::kBoard, 2, "Board2", "MSG29506.ADD"},
              {KeywordSet::kOther, 1, "Other1", "OTH09506.ADD"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].set, want[i].set);
    EXPECT_EQ(entries[i].number, want[i].number);
    EXPECT_FALSE(entries[i].absent);
    EXPECT_EQ(entries[i].title, want[i].title);
    EXPECT_EQ(entries[i].result, kScanDone);
    EXPECT_EQ(entries[i].report.accumulation_path, dir.File(want[i].file));
    EXPECT_EQ(entries[i].report.stored, i == 0 ? 2u : 1u);
    EXPECT_EQ(entries[i].report.skipped, 0u);
  }
  // The title of the entry and the date make up this line, and it is repeated before each stored
  // message, not written once per file.
  const std::string header =
      "---<<Mail06/12/95>>--- Selecting Text ---------------\r\n";
  EXPECT_EQ(dir.Read("MAIL9506.ADD"),
            header + "#1/2 mail one\r\ndate one\r\n" +
                std::string(kSenderMark) + "HGB01234\r\nbody one\r\n" + header +
                "#2/2 mail two\r\ndate two\r\n" + std::string(kSenderMark) +
                "KTC05678\r\nbody two\r\n");
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  EXPECT_TRUE(s.capture_log_present);
}

TEST_F(RunTest, SecondRunOnTheSameDayAddsNothing) {
  ASSERT_EQ(Run(), RunOutcome::kLogHandled);
  const std::string mail = dir.Read("MAIL9506.ADD");
  const std::string board = dir.Read("MSG19506.ADD");
  // Without this the first run's four entries would stay in front, and the indexes below would
  // read their counts instead of the second run's.
  entries.clear();
  ASSERT_EQ(Run(), RunOutcome::kLogHandled);
  EXPECT_EQ(dir.Read("MAIL9506.ADD"), mail);
  EXPECT_EQ(dir.Read("MSG19506.ADD"), board);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].report.stored, 0u);
  // Both mails are recognised in the file and passed over; since nothing is stored, no header line
  // is added either and the files stay byte for byte the same.
  EXPECT_EQ(entries[0].report.skipped, 2u);
  EXPECT_EQ(entries[3].report.skipped, 1u);
}

TEST_F(RunTest, KeywordFileIsReadOnceForTheWholeRun) {
  // The entries are those of the file when the run began, however many
  // there are: a file changed or gone after the first scan changes none.
  RunHooks hooks;
  hooks.entry_done = [this](const EntryScan& e) {
    entries.push_back(e);
    // This runs after each of the four entries, but only the first call finds the file; remove on
    // a missing path just returns false.
    std::filesystem::remove(dir.File("ZVWORD.INI"));
  };
  EXPECT_EQ(RunExtraction(s, ui, clock, hooks), RunOutcome::kLogHandled);
  ASSERT_EQ(entries.size(), 4u);
  for (const EntryScan& e : entries) {
    SCOPED_TRACE(e.number);
    EXPECT_FALSE(e.absent);
    EXPECT_EQ(e.result, kScanDone);
  }
  EXPECT_EQ(entries[3].title, "Other1");
  EXPECT_EQ(entries[3].report.stored, 1u);
}

// The counts are looked at before the log: the path set here does not exist, yet the keyword box
// is the only one shown.
TEST_F(RunTest, CountsAllZeroShowOnlyTheKeywordBox) {
  s.mail_count = s.board_count = s.other_count = "0";
  s.capture_log = dir.File("GONE.LOG");  // not even tested
  EXPECT_EQ(Run(), RunOutcome::kStopped);
  ASSERT_EQ(ui.boxes.size(), 1u);
  ExpectBox(ui.boxes[0], "キーワードエラー",
            "抽出キーワードが指定されていません", MessageButtons::Ok,
            MessageIcon::Exclamation);
  EXPECT_TRUE(ui.wait_cursor.empty());
}

TEST_F(RunTest, CountsNamingNoEntryStopTheRunAndKeepTheLog) {
  // The counts are read as numbers, and entries they name that the
  // keyword file does not hold are none either: with handling 3 such a
  // run used to delete the log with nothing extracted.
  const struct {
    const char* name;
    const char* mail;
    const char* board;
    const char* other;
    std::string keyword_file;  // "" for no keyword file
  } cases[] = {
      {"numbers zero", "00", "0", " 0", KeywordFile()},
      {"no digits", "abc", "", "x1", KeywordFile()},
      {"negative", "-1", "-5", "0", KeywordFile()},
      {"no keyword file", "1", "2", "1", ""},
      {"none of them held", "0", "2", "0", "[Message]\r\nSEQ3=0003\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.boxes.clear();
    // Takes away the file of the round before, so that the case with an empty text really runs
    // without a keyword file.
    std::filesystem::remove(dir.File("ZVWORD.INI"));
    if (!c.keyword_file.empty()) dir.Write("ZVWORD.INI", c.keyword_file);
    s.mail_count = c.mail;
    s.board_count = c.board;
    s.other_count = c.other;
    // With handling 3 a run that went on would delete the log, which makes the check that it still
    // exists meaningful.
    s.after_run = "3";
    EXPECT_EQ(Run(), RunOutcome::kStopped);
    ASSERT_EQ(ui.boxes.size(), 1u);
    ExpectBox(ui.boxes[0], "キーワードエラー",
              "抽出キーワードが指定されていません", MessageButtons::Ok,
              MessageIcon::Exclamation);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
    EXPECT_TRUE(s.capture_log_present);
  }
  // One count that names a held entry is enough.
  dir.Write("ZVWORD.INI", KeywordFile());
  // Counts without digits and negative ones name no entry but do not stop the others, and "01" is
  // read as 1. So the only scan is that of the first other entry.
  s.mail_count = "abc";
  s.board_count = "-1";
  s.other_count = "01";
  s.after_run = "2";
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].title, "Other1");
}

TEST_F(RunTest, KeywordFileThatCannotBeReadStopsBeforeAnyScan) {
  for (const test::UnreadablePath& u : test::UnreadablePaths()) {
    SCOPED_TRACE(u.name);
    ui.boxes.clear();
    // Clears what the round before left at this path, since u.make puts an unreadable thing of its
    // own kind there.
    std::filesystem::remove(s.keyword_file);
    u.make(s.keyword_file, "[Mail]\r\nTTL1=Mail\r\n");
    s.after_run = "3";
    EXPECT_EQ(Run(), RunOutcome::kStopped);
    ASSERT_EQ(ui.boxes.size(), 1u);  // not even the question
    ExpectBox(ui.boxes[0], "抽出エラー", "キーワードファイルを読み込めません ",
              MessageButtons::Ok, MessageIcon::Exclamation);
    // The path is kept apart from the text, which ends in a blank so that the two can be joined.
    EXPECT_EQ(ui.boxes[0].appended, s.keyword_file);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(ui.wait_cursor.empty());
    EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
    EXPECT_FALSE(dir.Exists("MAIL9506.ADD"));
  }
}

// One mail, four board and two other entries are asked for, seven in all. Boards 3 and 4 (indexes
// 3 and 4) and other entry 2 (index 6) are not in the keyword file: they are reported as absent,
// and the held entry between them is still scanned.
TEST_F(RunTest, EntriesBeyondTheKeywordFileAreSkippedAndTheRunGoesOn) {
  s.board_count = "4";
  s.other_count = "2";
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_TRUE(entries[3].absent);
  EXPECT_EQ(entries[3].set, KeywordSet::kBoard);
  EXPECT_EQ(entries[3].number, 3);
  EXPECT_TRUE(entries[4].absent);
  EXPECT_FALSE(entries[5].absent);
  EXPECT_TRUE(entries[6].absent);
  EXPECT_EQ(entries[6].set, KeywordSet::kOther);
  EXPECT_EQ(Texts().back(), "抽出処理を終了しました");
}

// A path that leads through a regular file counts as not found, just like a missing one, while a
// directory gets the general device error. The single box shows that the run ends before the start
// question.
TEST_F(RunTest, UnreachableLogIsReportedBeforeTheQuestion) {
  const struct {
    std::string path;
    const char* text;
  } cases[] = {
      {dir.File("GONE.LOG"), "ファイルが見つかりません"},
      {dir.File("KZ950612.LOG/x"), "ファイルが見つかりません"},
      {dir.path(), "その他のデバイスエラーです"},  // a directory
      {"/tmp/" + std::string(60, 'x') + ".LOG", "ファイルが見つかりません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ui.boxes.clear();
    s.capture_log = c.path;
    EXPECT_EQ(Run(), RunOutcome::kStopped);
    ASSERT_EQ(ui.boxes.size(), 1u);
    ExpectBox(ui.boxes[0], "", std::string(c.text) + " ", MessageButtons::Ok,
              MessageIcon::Exclamation);
    EXPECT_EQ(ui.boxes[0].appended, c.path) << "the box names the file";
  }
  EXPECT_TRUE(entries.empty());
}

TEST_F(RunTest, OnlyOkAtTheStartRunsTheScans) {
  ui.answers = {MessageAnswer::Cancel};
  EXPECT_EQ(Run(), RunOutcome::kStopped);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.wait_cursor.empty());
  EXPECT_FALSE(dir.Exists("MAIL9506.ADD"));
}

// The log is picked outside the log directory to show where the backup goes: into log_directory,
// under the name made from the template, not beside the original.
TEST_F(RunTest, RenameMovesTheLogToItsBackupNameInTheLogDirectory) {
  std::filesystem::create_directory(dir.File("elsewhere"));
  dir.Write("elsewhere/PICKED.LOG", SampleLog());
  s.capture_log = dir.File("elsewhere/PICKED.LOG");
  s.after_run = "1";
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);
  ExpectBox(ui.boxes.back(), "実行確認",
            "　　抽出処理を終了しました\nバックアップファイルに変名します",
            MessageButtons::OkCancel, MessageIcon::Exclamation);
  EXPECT_EQ(dir.Read("KZ061214.B30"), SampleLog());
  EXPECT_FALSE(dir.Exists("elsewhere/PICKED.LOG"));
  EXPECT_FALSE(s.capture_log_present);
  EXPECT_EQ(ui.log_commands, (std::vector<bool>{false}));
  // The selection keeps its old path.
  EXPECT_EQ(s.capture_log, dir.File("elsewhere/PICKED.LOG"));
}

// A plain POSIX rename replaces an existing target without a word, so the run has to notice the
// earlier backup itself. It then reports the error and leaves the log, the flag and the log
// commands as they were.
TEST_F(RunTest, RenameNeverReplacesAnEarlierBackup) {
  dir.Write("KZ061214.B30", "earlier backup");
  s.after_run = "1";
  EXPECT_EQ(Run(), RunOutcome::kLogNotHandled);
  ExpectBox(ui.boxes.back(), "バックアップエラー", "ファイル名を変更できません",
            MessageButtons::Ok, MessageIcon::Exclamation);
  EXPECT_EQ(dir.Read("KZ061214.B30"), "earlier backup");
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  EXPECT_TRUE(s.capture_log_present);
  EXPECT_TRUE(ui.log_commands.empty());
}

// A rename cannot move a file from one file system to another, and the run does not copy instead:
// the log stays where it was picked and no backup appears.
TEST_F(RunTest, RenameOntoAnotherFileSystemFails) {
  // Must be a writable array, because mkdtemp puts the name it chose over the six X characters.
  char name[] = "/dev/shm/zvXXXXXX";
  struct stat shm {
  }, tmp{};
  // mkdtemp stands last so that no directory is made, and none left behind, when an earlier
  // condition already skips the test.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 ||
      shm.st_dev == tmp.st_dev || ::mkdtemp(name) == nullptr) {
    GTEST_SKIP() << "no second file system to pick a log from";
  }
  const std::string other_dir = name;
  const std::string log = other_dir + "/PICKED.LOG";
  { std::ofstream(log, std::ios::binary) << SampleLog(); }
  s.capture_log = log;
  s.after_run = "1";
  EXPECT_EQ(Run(), RunOutcome::kLogNotHandled);
  EXPECT_EQ(ui.boxes.back().text, "ファイル名を変更できません");
  EXPECT_TRUE(std::filesystem::exists(log));
  EXPECT_FALSE(dir.Exists("KZ061214.B30"));
  EXPECT_TRUE(s.capture_log_present);
  // This directory lies outside the fixture's temporary one, so it has to be removed here.
  std::filesystem::remove_all(other_dir);
}

// Only the date letters are replaced, and an asterisk is an ordinary character in a POSIX file
// name, so the backup is really called KZ950612.***.
TEST_F(RunTest, FirstRunBackupTemplateKeepsItsAsterisks) {
  s.after_run = "1";
  s.backup_template = "KZyymmdd.***";
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);
  EXPECT_TRUE(dir.Exists("KZ950612.***"));
}

TEST_F(RunTest, CancelOnTheAfterRunQuestionKeepsLogFlagAndStoredMessages) {
  for (const char* handling : {"1", "3"}) {
    SCOPED_TRACE(handling);
    s.after_run = handling;
    // One answer for each question in turn: Ok starts the scans, Cancel refuses the rename or the
    // deletion. By then the messages are stored, and they stay.
    ui.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    EXPECT_EQ(Run(), RunOutcome::kLogNotHandled);
    EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
    EXPECT_TRUE(s.capture_log_present);
    EXPECT_TRUE(ui.log_commands.empty());
    EXPECT_FALSE(dir.Read("MAIL9506.ADD").empty());
  }
}

TEST_F(RunTest, DeleteRemovesTheLogAndGreysTheLogCommands) {
  s.after_run = "3";
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);
  EXPECT_FALSE(dir.Exists("KZ950612.LOG"));
  EXPECT_FALSE(s.capture_log_present);
  EXPECT_EQ(ui.log_commands, (std::vector<bool>{false}));
}

// The file under /proc can be read, so the scans finish and the run gets as far as the deletion,
// which the system refuses.
TEST_F(RunTest, DeleteFailureIsReportedAndKeepsTheFlag) {
  // A regular file that not even root can delete.
  s.capture_log = "/proc/version";
  s.after_run = "3";
  EXPECT_EQ(Run(), RunOutcome::kLogNotHandled);
  ExpectBox(ui.boxes.back(), "削除エラー", "ファイルを削除できません",
            MessageButtons::Ok, MessageIcon::Exclamation);
  EXPECT_TRUE(s.capture_log_present);
  EXPECT_TRUE(ui.log_commands.empty());
}

// A value other than the three known ones acts like keeping the log, but without the closing box:
// the only box is the question at the start.
TEST_F(RunTest, OtherHandlingEndsWithoutAMessage) {
  s.after_run = "7";
  EXPECT_EQ(Run(), RunOutcome::kLogHandled);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
}

// The mail scan is the first to need a work file, so it fails before any entry is finished. The
// wait cursor must still be taken back, and handling 3 must not reach the log, whose messages have
// not been stored.
TEST_F(RunTest, FailedScanStopsTheRunBeforeTheAfterRunHandling) {
  s.after_run = "3";
  s.work_directory = dir.File("no-such-dir");
  dir.Write("MAIL9506.ADD", "");  // so there is an index to write
  EXPECT_EQ(Run(), RunOutcome::kStopped);
  ExpectBox(ui.boxes.back(), "抽出エラー", "ワークファイルが開けません ",
            MessageButtons::Ok, MessageIcon::Exclamation);
  EXPECT_EQ(ui.boxes.back().appended,
            dir.File("no-such-dir/MAIL.IDX") + " (No such file or directory)");
  EXPECT_EQ(ui.wait_cursor, (std::vector<bool>{true, false}));
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  EXPECT_TRUE(s.capture_log_present);
}

TEST_F(RunTest, LaterScansDoNotRunAfterAFailureAndEarlierOnesStay) {
  // Board entry 1 writes anew over a directory: it cannot be opened.
  dir.Write("ZVWORD.INI", KeywordFile("NEW"));
  // A directory under the name of the board file makes opening it for writing fail, while the mail
  // file beside it can still be written.
  std::filesystem::create_directory(dir.File("acc"));
  s.accumulation_directory = dir.File("acc");
  std::filesystem::create_directory(dir.File("acc/MSG19506.ADD"));
  EXPECT_EQ(Run(), RunOutcome::kStopped);
  EXPECT_EQ(ui.boxes.back().text, "累積ファイルが開けません ");
  EXPECT_EQ(ui.boxes.back().appended,
            dir.File("acc/MSG19506.ADD") + " (Is a directory)");
  ASSERT_EQ(entries.size(), 1u);  // the mail scan only
  EXPECT_FALSE(dir.Read("acc/MAIL9506.ADD").empty());
  EXPECT_FALSE(dir.Exists("acc/MSG29506.ADD"));
  EXPECT_FALSE(dir.Exists("acc/OTH09506.ADD"));
}

TEST_F(RunTest, WriteErrorStopsTheRunAndKeepsTheLog) {
  // The disk refuses the first write.
  dir.Write("ZVWORD.INI",
            "[Mail]\r\nTTL1=Mail\r\nKEY1=" + std::string(kSenderMark) +
                "\r\nFIL1=MAILyymm.ADD\r\nFLG1=NEW\r\n");
  s.board_count = s.other_count = "0";
  s.after_run = "3";
  test::WriteBudget full_disk(0);
  RunHooks hooks;
  // Run() sets no write faults, so this test calls RunExtraction itself. The hook holds only a
  // pointer, and full_disk has to live until the run is over.
  hooks.write_faults = &full_disk;
  const RunOutcome outcome = RunExtraction(s, ui, clock, hooks);
  EXPECT_EQ(outcome, RunOutcome::kStopped);
  ExpectBox(ui.boxes.back(), "抽出エラー", "累積ファイルに書き込めません ",
            MessageButtons::Ok, MessageIcon::Exclamation);
  // Just the path is appended here, whereas the boxes for files that cannot be opened also carry
  // the system's reason in parentheses.
  EXPECT_EQ(ui.boxes.back().appended, dir.File("MAIL9506.ADD"));
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
}

TEST(RunMessages, ScanErrorTexts) {
  const struct {
    int result;
    const char* text;
  } cases[] = {{-1, "ワークファイルが開けません"},
               {-2, "ログファイルが開けません"},
               {-3, "累積ファイルが開けません"},
               {-4, "累積ファイルに書き込めません"}};
  // Called without a path, the box text has no blank at its end, unlike the boxes of a run that
  // append one.
  for (const auto& c : cases) {
    const MessageBoxRequest box = ScanErrorBox(c.result);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "抽出エラー");
  }
}

// Codes 2, 4, 8 and 21 have texts of their own; the others tried, 3 and 255, fall back to the
// general device error.
TEST(RunMessages, DosErrorTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{2, "ファイルが見つかりません"},
               {4, "オープンファイル数が多すぎます"},
               {8, "使用可能なメモリが不足しています"},
               {21, "ドライブの準備がてきていません"},
               {3, "その他のデバイスエラーです"},
               {255, "その他のデバイスエラーです"}};
  for (const auto& c : cases) {
    const MessageBoxRequest box = LogUnreachableBox(c.code);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.appended, "");
    EXPECT_EQ(box.caption, "") << "the program's own caption";
  }
}

// A successful selection changes three things together: the path in the settings, the flag that a
// log is present, and the window, where the path is shown and the log commands are enabled.
TEST(SelectCaptureLog, TakesThePathAndEnablesTheLogCommands) {
  Settings s;
  s.capture_log = "/old/KZ950612.LOG";
  RecordingUi ui;
  const std::string fits = "/" + std::string(62, 'a');
  EXPECT_TRUE(SelectCaptureLog(s, ui, fits));
  EXPECT_EQ(s.capture_log, fits);
  EXPECT_TRUE(s.capture_log_present);
  EXPECT_EQ(ui.fields[kInfoCaptureLog], fits);
  EXPECT_EQ(ui.log_commands, (std::vector<bool>{true}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(SelectCaptureLog, RefusesAPathLongerThanTheSystemTakes) {
  Settings s;
  s.capture_log = "/old/KZ950612.LOG";
  RecordingUi ui;
  // 63 bytes and more are taken now: only what no system call takes is
  // refused.
  const std::string too_long = "/" + std::string(kMaxPath, 'a');
  // The path has one character more than kMaxPath. A refusal leaves the earlier selection and the
  // flag alone, and the box names the path that was refused.
  EXPECT_FALSE(SelectCaptureLog(s, ui, too_long));
  EXPECT_EQ(s.capture_log, "/old/KZ950612.LOG");
  EXPECT_FALSE(s.capture_log_present);
  EXPECT_TRUE(ui.log_commands.empty());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].appended, too_long);
  EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Exclamation);
}

// The three index files and DISPLAY.TMP go by name; an accumulation file in the same directory
// must survive, as it holds the extracted messages.
TEST(RemoveWorkFiles, DeletesTheFourWorkFilesOnly) {
  TempDir dir;
  for (const char* name :
       {"MAIL.IDX", "MSG.IDX", "OTH.IDX", "DISPLAY.TMP", "MAIL9506.ADD"}) {
    dir.Write(name, "x");
  }
  RemoveWorkFiles(dir.path());
  EXPECT_FALSE(dir.Exists("MAIL.IDX"));
  EXPECT_FALSE(dir.Exists("MSG.IDX"));
  EXPECT_FALSE(dir.Exists("OTH.IDX"));
  EXPECT_FALSE(dir.Exists("DISPLAY.TMP"));
  EXPECT_TRUE(dir.Exists("MAIL9506.ADD"));
  RemoveWorkFiles(dir.path());  // nothing there: no trouble
  RemoveWorkFiles(dir.File("missing"));
}

}  // namespace
}  // namespace zv
