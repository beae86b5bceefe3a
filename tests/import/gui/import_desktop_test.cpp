// "ﾛｸﾞ一括取込..." on the running shell: the folder dialog answered by its
// hook, the boxes by theirs, the progress dialog real.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include "import/core/import_templates.h"
#include "import/gui/import_desktop.h"
#include "import/gui/import_dialog.h"
#include "resources/core/sjis_texts.h"
#include "shell/core/commands.h"
#include "shell/gui/shell_fixture.h"

namespace zv::test {
namespace {

const std::string kPrompt = std::string(sjis::kPromptCommand) + "\r\n";

// One message as a log holds it: the prompt, a header line, a body. The header carries HGB01234,
// the KEY1 of the entry that SetUp writes, so that the entry picks up each of these messages.
std::string Board(int number) {
  return kPrompt + "#" + std::to_string(number) + " HGB01234 board\r\nbody\r\n";
}

class ImportDesktop : public ShellTest {
 protected:
  void SetUp() override {
    Start(false);
    std::filesystem::create_directory(dir.File("acc"));
    std::filesystem::create_directory(dir.File("arc"));
    dir.Write("ZVWORD.INI",
              "[Message]\r\nSEQ1=0001\r\nTTL1=B\r\nKEY1=HGB01234\r\n"
              "FIL1=MSG0yymm.ADD\r\nFLG1=ADD\r\n");
    Settings& s = settings;
    // Apart from arc, so that what an import stores never lands among the logs it reads or in its
    // count of excluded files.
    s.accumulation_directory = dir.File("acc");
    s.mail_count = "0";
    s.board_count = "1";
    s.other_count = "0";
    // The hook reads folder at each call, so a test can change the answer between two triggers; an
    // empty string answers as a cancelled dialog.
    gui::SetFileDialogHook([this](const gui::OpenFileRequest& r) {
      asked = r;
      return folder;
    });
  }

  // Writes one log a day from 1 March 1992 on. Numbers start at 100000 + day * 5000, so day 1 has
  // 105000, 105001 and day 2 has 110000, 110001: up to 5000 messages a log, no number comes twice
  // and none can pass for one already stored. The prompt at the end closes the last message.
  void WriteLogs(int count, int messages_each) {
    for (int day = 1; day <= count; ++day) {
      std::string log;
      for (int n = 0; n < messages_each; ++n)
        log += Board(100000 + day * 5000 + n);
      char name[32];
      std::snprintf(name, sizeof name, "KZ9203%02d.LOG", day);
      dir.Write(std::string("arc/") + name, log + kPrompt);
    }
  }

  gui::OpenFileRequest asked;
  std::string folder = dir.File("arc");
};

TEST_F(ImportDesktop, ImportsTheFolderBehindTheProgressDialog) {
  WriteLogs(3, 2);
  // Its name does not fit the logs' pattern: this is the one excluded file in both summaries
  // below.
  dir.Write("arc/notes.txt", "not a log");
  const std::string before = dir.Read("arc/KZ920302.LOG");
  // Runs inside the progress dialog's loop: the window thread is free
  // while the scans run.
  QString modal_name, modal_title;
  int modal_help = 0;
  bool window_thread_free = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      modal_name = m->objectName();
      modal_title = m->windowTitle();
      modal_help = gui::HelpContextOf(m);
    }
    window_thread_free = true;
  });
  // Returns only when the import is over, so the timer has to be set before it, and the locals its
  // lambda refers to are still alive when it fires.
  MenuAction(kCmdImportLogs)->trigger();

  EXPECT_TRUE(asked.folder);
  EXPECT_EQ(asked.title, "ログフォルダ指定");
  EXPECT_EQ(asked.start_dir, QString::fromStdString(dir.path()));
  EXPECT_TRUE(window_thread_free);
  EXPECT_EQ(modal_name, "IMPORTLOG");
  EXPECT_EQ(modal_title, "取り込み中");
  EXPECT_EQ(modal_help, 20030);  // F1 opens the import's topic
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "実行確認");
  EXPECT_EQ(boxes[0].text, "3個のログファイルを取り込みます");
  EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(boxes[1].text,
            "3個のログファイルを取り込みました\n"
            "格納 6件　既存 0件　除外ファイル 1個");
  // MSG0yymm.ADD holds a month, so all three logs of March 1992 end up in this one file, under a
  // heading for each day.
  const std::string acc = dir.Read("acc/MSG09203.ADD");
  EXPECT_NE(acc.find("---<<Message03/01/92>>"), std::string::npos);
  EXPECT_NE(acc.find("---<<Message03/03/92>>"), std::string::npos);
  EXPECT_EQ(dir.Read("arc/KZ920302.LOG"), before);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Again: nothing new.
  boxes.clear();
  MenuAction(kCmdImportLogs)->trigger();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            "3個のログファイルを取り込みました\n"
            "格納 0件　既存 6件　除外ファイル 1個");
  EXPECT_EQ(dir.Read("acc/MSG09203.ADD"), acc);
}

TEST_F(ImportDesktop, CancelOrAFolderWithoutLogsImportsNothing) {
  WriteLogs(2, 1);
  answers = {MessageAnswer::Cancel};
  MenuAction(kCmdImportLogs)->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(dir.Exists("acc/MSG09203.ADD"));

  boxes.clear();
  folder.clear();  // the folder dialog cancelled
  MenuAction(kCmdImportLogs)->trigger();
  EXPECT_TRUE(boxes.empty());

  // Still empty, as the cancelled import above stored nothing; the one box then comes in place of
  // the question.
  folder = dir.File("acc");
  MenuAction(kCmdImportLogs)->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "取り込むログファイルがありません");
}

// Holds the import's thread at its second scan boundary (the first log
// scanned, the second not begun) until the test lets it go.
class HeldBoundary final : public gui::ScanBoundary {
 public:
  // Runs on the import's thread. The first call returns at once, the second waits, later ones
  // pass. The wait gives up mutex_, so held() and Release() can take it meanwhile; a Release()
  // that came earlier is remembered in released_ and the wait ends at once.
  void Reached() override {
    std::unique_lock<std::mutex> lock(mutex_);
    if (++reached_ != 2) return;
    held_ = true;
    changed_.wait(lock, [this] { return released_; });
  }
  bool held() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int reached_ = 0;
  bool held_ = false;
  bool released_ = false;
};

TEST_F(ImportDesktop, StopButtonEndsTheImportAtTheNextScanBoundary) {
  WriteLogs(3, 2);
  HeldBoundary boundary;
  bool clicked = false;
  bool disabled = false;
  QTimer::singleShot(0, [&] {
    // The thread goes on whatever happens here.
    const struct Release {
      HeldBoundary& boundary;
      // A failed ASSERT leaves the lambda early; without this destructor the import's thread would
      // then wait forever and the call below never return.
      ~Release() { boundary.Release(); }
    } release{boundary};
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* field = qobject_cast<QLabel*>(Control(dialog, kImportLogField));
    ASSERT_NE(field, nullptr);
    // Between the first log and the second, the first one reported.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return boundary.held() && !field->text().isEmpty(); }, 20000));
    EXPECT_EQ(field->text(), "KZ920301.LOG");
    auto* stop = qobject_cast<QAbstractButton*>(Control(dialog, 2));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), "中止");
    // The thread is still held here, so the stop is asked for before the second scan can begin.
    stop->click();
    clicked = true;
    disabled = !stop->isEnabled();
  });
  // Called directly, not through the menu, to hand in the boundary.
  gui::ImportLogsFromDesktop(&window(), shell->context().settings,
                             shell->context().ui, &boundary);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(disabled) << "中止 is pressed once";
  // The question, the notice of the stop, then the summary, shown since messages were stored.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].text, "ログファイルの取り込みを中止しました");
  // The first log whole, nothing of the others.
  EXPECT_EQ(boxes[2].text,
            "1個のログファイルを取り込みました\n"
            "格納 2件　既存 0件　除外ファイル 0個");
  const std::string acc = dir.Read("acc/MSG09203.ADD");
  EXPECT_NE(acc.find("---<<Message03/01/92>>"), std::string::npos);
  EXPECT_EQ(acc.find("---<<Message03/02/92>>"), std::string::npos);
  // The last message is whole, and the prompt that closes it in the log is not stored.
  EXPECT_TRUE(acc.ends_with("body\r\n")) << acc;
}

TEST_F(ImportDesktop, AFailedScanShowsItsBoxFromTheImportsThread) {
  WriteLogs(2, 1);
  // A directory under the accumulation file's name cannot be opened for writing, so the first scan
  // fails.
  std::filesystem::create_directory(dir.File("acc/MSG09203.ADD"));
  MenuAction(kCmdImportLogs)->trigger();
  // The question, then the scan's box; nothing was stored to sum up.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "抽出エラー");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ImportDesktop, MenuItemFollowsTheExtractionWithItsStatusText) {
  QMenu* edit = MenuOf(kCmdExtract);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->actions().size(), 2);
  EXPECT_EQ(edit->actions()[1], MenuAction(kCmdImportLogs));
  EXPECT_EQ(MenuAction(kCmdImportLogs)->text(), "ﾛｸﾞ一括取込...");
  Q_EMIT edit->hovered(MenuAction(kCmdImportLogs));
  EXPECT_EQ(StatusText(), "複数のログファイルをまとめて取り込む");
  // It needs no selected capture log.
  Q_EMIT edit->aboutToShow();
  EXPECT_TRUE(MenuAction(kCmdImportLogs)->isEnabled());
}

}  // namespace
}  // namespace zv::test
