// The message search and mail export dialogs on the real widgets: what
// they find and write, their boxes, help and the menu commands.
#include "search/gui/search_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "archive/core/archive_fixture.h"
#include "export/core/export_templates.h"
#include "export/gui/export_dialog.h"
#include "foundation/core/clock.h"
#include "search/core/search_templates.h"
#include "search/gui/many_results_fixture.h"
#include "settings/core/settings.h"
#include "shell/core/commands.h"
#include "shell/gui/command_dispatcher.h"
#include "store/core/title_lines.h"
#include "support/gui/box_ui.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"
#include "viewing/gui/display_window.h"
#include "viewing/gui/find_bar.h"

namespace zv::gui {
namespace {

// The archive under test holds one mail of June 1995 and one board message of July 1995, both with
// 公民館 in the body and neither with it in the title. Message boxes and help calls end in hooks that
// record them and return at once, so a test drives a dialog with Command() and then reads boxes
// and helps.
struct ArchiveGui : ::testing::Test {
  void SetUp() override {
    w.settings.work_directory = w.dir.path();
    w.settings.start_directory = w.dir.path();
    // The digits of the file names are year and month, which is what the period field narrows by:
    // 9506 here, 9507 for the board file below.
    w.dir.Write("MAIL9506.ADD",
                test::StoredMail("06/12/95", "1", "GCA01234 山田", "例会",
                                 "会場は公民館です\n"));
    w.dir.Write("MSG19507.ADD",
                test::StoredBoard("---<<Message", "07/01/95", "#1201 x", "森",
                                  "ｵﾌ会の案内", "公民館で\n"));
    InstallOwnerDrawnButtons();
    // The hook reads the answer member at each call, so a test can change it between two commands
    // of the same dialog.
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return answer;
    });
    SetHelpHook([this](HelpCommand, int context) { helps.push_back(context); });
  }
  // The hooks capture this, and the file dialog hook of a test captures that test's locals, so all
  // three are cleared here, which also covers a test that an ASSERT ended early.
  void TearDown() override {
    SetMessageBoxHook({});
    SetHelpHook({});
    SetFileDialogHook({});
    // Display windows are top-level and can outlive the dialog that opened them; one left over
    // would be counted by the next test that expects exactly one. The loop walks a list returned
    // by value, so deleting windows does not disturb it.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<DisplayWindow*>(top)) delete top;
  }

  test::ArchiveWorkspace w;
  test::BoxUi ui;
  std::vector<MessageBoxRequest> boxes;
  // What every hooked box returns; the export test sets it to Cancel to decline overwriting.
  MessageAnswer answer = MessageAnswer::Ok;
  std::vector<int> helps;
};

// Reads the rows from the model and not from the painted view, so rows scrolled out of sight count
// too, in list order.
QStringList Items(const QListView* list) {
  QStringList items;
  for (int i = 0; i < list->model()->rowCount(); ++i)
    items << list->model()->index(i, 0).data().toString();
  return items;
}

// One dialog runs several searches, and its fields keep their values from one to the next, so each
// step relies on what the steps before it have set.
TEST_F(ArchiveGui, SearchListsWhatItFindsAndShowsTheChosenMessage) {
  SearchDialog dialog(w.settings, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.objectName(), "MSGSEARCH");
  EXPECT_EQ(dialog.windowTitle(), "メッセージ検索");
  EXPECT_EQ(dialog.ControlAs<QComboBox>(kSearchKind)->count(), 4);
  // Button 1 shows the chosen message; with nothing listed yet there is nothing to show.
  EXPECT_FALSE(dialog.ControlAs<QPushButton>(1)->isEnabled());

  dialog.ControlAs<QLineEdit>(kSearchWords)->setText("公民館");
  dialog.Command(kSearchRun);
  auto* list = dialog.ControlAs<QListView>(kSearchResults);
  // A row is date, number and title with TABs between them. The mail was stored with the bare
  // number 1 and is listed as #1.
  EXPECT_EQ(Items(list),
            (QStringList{"06/12/95\t#1\t例会", "07/01/95\t#1201\tｵﾌ会の案内"}));
  EXPECT_EQ(dialog.ControlAs<QLabel>(kSearchCount)->text(), "2 件");
  ASSERT_TRUE(dialog.ControlAs<QPushButton>(1)->isEnabled());

  // Both words, folded: ｵﾌ会 holds オフ会.
  dialog.ControlAs<QLineEdit>(kSearchWords)->setText("オフ会　公民館");
  // The full-width space separates two words and both must occur: the mail has 公民館 but no オフ会 and
  // drops out. The board message has one in its title and the other in its body, so they need not
  // share a line.
  dialog.Command(kSearchRun);
  EXPECT_EQ(Items(list), QStringList{"07/01/95\t#1201\tｵﾌ会の案内"});

  // A double-click shows the message.
  Q_EMIT list->doubleClicked(list->model()->index(0, 0));
  // The search dialog is itself a top-level widget, hence the cast, and windows that exist but are
  // hidden are left out.
  std::vector<DisplayWindow*> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DisplayWindow*>(top); d && d->isVisible())
      shown.push_back(d);
  ASSERT_EQ(shown.size(), 1u);
  // The shown message is written to the work directory in Shift_JIS, so the expected text is
  // converted before the bytes are compared.
  EXPECT_NE(w.dir.Read("DISPLAY.TMP").find(test::Sjis("公民館で")),
            std::string::npos);
  // Its find bar stands on the word as the message writes it.
  ASSERT_NE(shown[0]->findBar(), nullptr);
  EXPECT_TRUE(shown[0]->findBar()->isVisible());
  EXPECT_EQ(shown[0]->findBar()->word(), "ｵﾌ会");

  // Narrowed to mail, or to June: one each.
  dialog.ControlAs<QLineEdit>(kSearchWords)->setText("公民館");
  // Index 1 of the kinds takes mail only, index 0 takes mail and boards.
  dialog.ControlAs<QComboBox>(kSearchKind)->setCurrentIndex(1);
  dialog.Command(kSearchRun);
  EXPECT_EQ(Items(list), QStringList{"06/12/95\t#1\t例会"});
  // The kind goes back to 0 first, so the period alone does the narrowing: from 9507 on, the mail
  // of 9506 is left out.
  dialog.ControlAs<QComboBox>(kSearchKind)->setCurrentIndex(0);
  dialog.ControlAs<QLineEdit>(kSearchFrom)->setText("9507");
  dialog.Command(kSearchRun);
  EXPECT_EQ(Items(list), QStringList{"07/01/95\t#1201\tｵﾌ会の案内"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ArchiveGui, SearchListsManyResultsOfManyFilesInFileOrder) {
  // A workspace of its own, so the two messages of the fixture do not add to the counts.
  test::ArchiveWorkspace many;
  test::WriteManyResults(&many, 300);
  std::string error;
  // The expected list comes from the plain search without the dialog, so contents and order are
  // checked against a separate run.
  const std::vector<SearchResult> expected = test::FoundOneByOne(
      many.settings, *WordMatcher::Make({"モデム"}, false, &error));
  // Of 300 messages, 100 have the word in the title and 100 in the body, which makes 200 for each
  // of the six files.
  ASSERT_EQ(expected.size(), 6u * 200);
  // TABs separate the parts of a row, so those inside a number or title are blanked; the title of
  // message 7, which is among the finds, has one. Line ends are dropped because a row is a single
  // line.
  QStringList lines;
  for (const SearchResult& r : expected)
    lines << SjisToQString(r.header_date + "\t" + BlankTabs(r.token) + "\t" +
                           BlankTabs(r.title))
                 .remove('\n');

  SearchDialog dialog(many.settings, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  dialog.ControlAs<QLineEdit>(kSearchWords)->setText("モデム");
  // The window's events are handled while it searches (a search asked
  // for meanwhile is none): the wait cursor, no list, no "表示".
  auto* list = dialog.ControlAs<QListView>(kSearchResults);
  // Set only by the timer below; it proves that events ran before the search returned.
  bool seen = false;
  // A zero timer fires when events are next handled, and nothing handles them before the search
  // starts. If the search blocked the event loop, seen would still be false after Command(). With
  // the dialog as context the timer cannot fire once the dialog is gone.
  QTimer::singleShot(0, &dialog, [&] {
    seen = true;
    EXPECT_EQ(dialog.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(dialog.ControlAs<QLabel>(kSearchCount)
                    ->text()
                    .startsWith(QStringLiteral("検索中")));
    // No rows appear before the search is complete, so a partial list can never be chosen from.
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.ControlAs<QPushButton>(1)->isEnabled());
    // This call comes from inside the running search and must return without starting another; had
    // it run through, the label would show a count instead of 検索中.
    dialog.Command(kSearchRun);
    EXPECT_TRUE(dialog.ControlAs<QLabel>(kSearchCount)
                    ->text()
                    .startsWith(QStringLiteral("検索中")));
  });
  dialog.Command(kSearchRun);
  EXPECT_TRUE(seen);
  EXPECT_NE(dialog.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(Items(list), lines);
  // The first row is chosen after a search, so button 1 has a message to show straight away.
  EXPECT_EQ(list->currentIndex().row(), 0);
  EXPECT_EQ(dialog.ControlAs<QLabel>(kSearchCount)->text(), "1200 件");

  // A board message of the last month: the last but one found there is
  // its 298th, with ﾓﾃﾞﾑ in its title.
  const int row = static_cast<int>(expected.size()) - 2;
  // 300 is divisible by three and holds no word, so the file ends with 299, found in the body, and
  // 298, found in the title: row 1198 of 1200.
  ASSERT_EQ(expected[static_cast<std::size_t>(row)].file.path,
            many.dir.File("MSG19503.ADD"));
  list->setCurrentIndex(list->model()->index(row, 0));
  dialog.Command(1);
  std::vector<DisplayWindow*> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DisplayWindow*>(top); d && d->isVisible())
      shown.push_back(d);
  ASSERT_EQ(shown.size(), 1u);
  const std::string display = many.dir.Read("DISPLAY.TMP");
  // The three checks pin down one record: the right month and number, not the same number of
  // another month, and not the neighbour that follows it in the file.
  EXPECT_NE(display.find(test::Sjis("本文 m3n298")), std::string::npos);
  EXPECT_EQ(display.find(test::Sjis("m2n298")), std::string::npos);
  EXPECT_EQ(display.find(test::Sjis("本文 m3n299")), std::string::npos);
  ASSERT_NE(shown[0]->findBar(), nullptr);
  // The full-width word was typed, but even-numbered messages are written with the half-width one,
  // and the bar must hold what stands in the text.
  EXPECT_EQ(shown[0]->findBar()->word(), "ﾓﾃﾞﾑ");
  EXPECT_TRUE(boxes.empty());
}

// Enter presses the default button of the dialog, and which button that is follows the focus: the
// search from the word field, button 1 from the list.
TEST_F(ArchiveGui, EnterInTheResultListShowsTheChosenMessage) {
  SearchDialog dialog(w.settings, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  dialog.show();
  dialog.activateWindow();
  // Focus changes reach the widgets only in an active window, so the test stops here if the window
  // does not become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* words = dialog.ControlAs<QLineEdit>(kSearchWords);
  words->setFocus();
  words->setText("公民館");
  QTest::keyClick(words, Qt::Key_Return);  // from the field: the search
  auto* list = dialog.ControlAs<QListView>(kSearchResults);
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_TRUE(dialog.ControlAs<QPushButton>(kSearchRun)->isDefault());

  list->setFocus();
  list->setCurrentIndex(list->model()->index(1, 0));
  // The default must have moved by now, or Enter in the list would search again and lose the
  // choice.
  EXPECT_TRUE(dialog.ControlAs<QPushButton>(1)->isDefault());
  QTest::keyClick(list, Qt::Key_Return);
  std::vector<DisplayWindow*> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<DisplayWindow*>(top); d && d->isVisible())
      shown.push_back(d);
  ASSERT_EQ(shown.size(), 1u) << "Enter shows the chosen message";
  EXPECT_NE(w.dir.Read("DISPLAY.TMP").find(test::Sjis("公民館で")),
            std::string::npos);
  // Not searched again: the choice stands.
  EXPECT_EQ(list->model()->rowCount(), 2);
  // A new search would have put the choice back on row 0.
  EXPECT_EQ(list->currentIndex().row(), 1);
  words->setFocus();
  EXPECT_TRUE(dialog.ControlAs<QPushButton>(kSearchRun)->isDefault());
}

TEST_F(ArchiveGui, SearchRefusesWhatItCannotSearch) {
  SearchDialog dialog(w.settings, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  // The word is a good one, so the box that follows can only be about the period, whose month 13
  // does not exist.
  dialog.ControlAs<QLineEdit>(kSearchWords)->setText("x");
  dialog.ControlAs<QLineEdit>(kSearchFrom)->setText("9513");
  dialog.Command(kSearchRun);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "期間は年月4桁（YYMM）で指定してください");
  dialog.ControlAs<QLineEdit>(kSearchFrom)->clear();
  // With the period cleared only the word can fail. Shift_JIS, the code of the archive texts, has
  // no such character.
  dialog.ControlAs<QLineEdit>(kSearchWords)->setText("😀");
  dialog.Command(kSearchRun);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "検索語が正しくありません");
  dialog.Command(kSearchHelpButton);
  // The help button and the context attached to the dialog must lead to the same page.
  EXPECT_EQ(helps, std::vector<int>{kHelpMsgSearch});
  EXPECT_EQ(HelpContextOf(&dialog), kHelpMsgSearch);
}

// The boxes are never cleared, so each step checks the total so far and the newest index.
TEST_F(ArchiveGui, ExportWritesTheChosenFormatAndSumsUp) {
  ExportDialog dialog(nullptr, w.settings, ui);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.objectName(), "MSGEXPORT");
  EXPECT_TRUE(dialog.ControlAs<QRadioButton>(kExportMbox)->isChecked());

  dialog.Command(1);  // no target yet
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "書出し先を指定してください");

  const std::string target = w.dir.File("Mail");
  SetFileDialogHook([&](const OpenFileRequest& r) {
    // The target may be a new path, so the file dialog must not insist on an existing one.
    EXPECT_FALSE(r.must_exist);
    return target;
  });
  dialog.Command(kExportBrowse);
  EXPECT_EQ(dialog.ControlAs<QLineEdit>(kExportTarget)->text().toStdString(),
            target);
  dialog.ControlAs<QRadioButton>(kExportMaildir)->setChecked(true);
  dialog.Command(1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "書出し終了");
  EXPECT_NE(boxes[1].text.find("2 件"), std::string::npos) << boxes[1].text;
  // A Maildir keeps one file per message, so the mail and the board message make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target + "/new"),
                          std::filesystem::directory_iterator()),
            2);
  // Again: nothing new.
  dialog.Command(1);
  // The messages exported before are recognised in the target and not written again, so the sum is
  // 0.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[2].text.find("0 件"), std::string::npos) << boxes[2].text;

  // An mbox that is there: asked first; Cancel writes nothing.
  const std::string mbox = w.dir.File("old.mbox");
  // Even an empty file counts as being there and brings up the question.
  w.dir.Write("old.mbox", "");
  dialog.ControlAs<QRadioButton>(kExportMbox)->setChecked(true);
  dialog.ControlAs<QLineEdit>(kExportTarget)
      ->setText(QString::fromStdString(mbox));
  answer = MessageAnswer::Cancel;
  dialog.Command(1);
  // Cancel adds only the question and no closing box; OK below adds both, which takes the total
  // from 4 to 6.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(w.dir.Read("old.mbox"), "");
  answer = MessageAnswer::Ok;
  dialog.Command(1);
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[5].caption, "書出し終了");
  // An mbox begins each message with a line that starts with "From ".
  EXPECT_TRUE(w.dir.Read("old.mbox").starts_with("From "));
  dialog.Command(kExportHelpButton);
  EXPECT_EQ(helps, std::vector<int>{kHelpMsgExport});
}

TEST_F(ArchiveGui, MenuCommandsOpenTheDialogs) {
  const SystemClock clock;
  const ShellContext context{w.settings, ui, clock};
  // The dispatcher is given the address of a local, so it has to be uninstalled before this test
  // returns.
  InstallCommandDispatcher(&context);
  for (int id : {kCmdSearchMessages, kCmdExportMessages}) {
    QString opened;
    // RunCommandAction stays inside the modal dialog until that closes, so the timer is queued
    // first and fires in the dialog's own event loop, where it notes the name and closes it. If no
    // dialog opens, opened stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = modal->objectName();
        modal->close();
      }
    });
    EXPECT_TRUE(RunCommandAction(nullptr, id));
    EXPECT_EQ(opened, id == kCmdSearchMessages ? "MSGSEARCH" : "MSGEXPORT");
  }
  InstallCommandDispatcher(nullptr);
  // Without a running shell no command runs.
  EXPECT_FALSE(RunCommandAction(nullptr, kCmdSearchMessages));
}

TEST_F(Gallery, SearchAndExportDialogs) {
  // Gallery is a different fixture from ArchiveGui, so the archive is set up here again.
  test::ArchiveWorkspace w;
  w.dir.Write("MAIL9506.ADD", test::StoredMail("06/12/95", "1", "GCA01234 山田",
                                               "例会", "会場は公民館です\n"));
  InstallOwnerDrawnButtons();
  SearchDialog search(w.settings, nullptr);
  ASSERT_TRUE(search.Prepare());
  search.ControlAs<QLineEdit>(kSearchWords)->setText("公民館");
  search.Command(kSearchRun);
  SaveGalleryShot(&search, "MSGSEARCH-search");
  test::BoxUi ui;
  ExportDialog exporting(nullptr, w.settings, ui);
  ASSERT_TRUE(exporting.Prepare());
  // The path is only there to be seen in the picture; no export is run.
  exporting.ControlAs<QLineEdit>(kExportTarget)->setText("/home/user/bbs.mbox");
  SaveGalleryShot(&exporting, "MSGEXPORT-export");
}

}  // namespace
}  // namespace zv::gui
