/*
 * Drives the browsing dialogs and display windows through real widgets over a small workspace of
 * message files. The usual path runs from a message list to the title list of the chosen entry and
 * on to a display window, which shows a temporary display file. ViewingValues carries the choice
 * from one dialog to the next, while the scroll state is shared by the display windows. Modal
 * dialogs block their caller, so the tests queue a timer first and work the dialog from inside it.
 * Other tests cover focus and keys, help contexts, painting and failures to open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "settings/core/settings.h"
#include "support/core/temp_dir.h"
#include "support/gui/display_windows.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"
#include "viewing/core/list_lines.h"
#include "viewing/gui/display_window.h"
#include "viewing/gui/log_dump_window.h"
#include "viewing/gui/message_lists.h"
#include "viewing/gui/title_list_dialog.h"

namespace zv::gui {
namespace {

using test::TempDir;

// Shift-JIS fixtures.
const std::string kSender = "\x94\xad\x90\x4d\x8e\xd2\x81\x46";  // 発信者：
const std::string kDocName = "\x95\xb6\x8f\x91\x96\xbc\x81\x46";  // 文書名：
const std::string kTitle = "\x81\x9a\x83\x5e\x83\x43\x83\x67\x83\x8b";
const std::string kMailTitle = "\x8e\xf3\x90\x4d\x83\x81\x81\x5b\x83\x8b";
const std::string kToday = "\x8d\xa1\x93\xfa";  // 今日

// Sends the press straight to w, past focus and modality. Tests that need Qt's own routing use
// QTest::keyClick instead.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
}

// Builds the line that separates stored messages. It opens with the kind and the date, as in
// "---<<Mail06/12/95", and is not part of the message that is displayed later.
std::string Header(const std::string& kind, const std::string& date) {
  return "---<<" + kind + date + ">>--- Selecting Text ---------------\r\n";
}

// Fills the settings and writes the keyword file, three mails and one board message. The dates are
// month, day and year, so yymm in a file template becomes 9506, which is why the mails go to
// MAIL9506.ADD. No file is written for the Other kind, and a test relies on its list being empty.
void SetUpWorkspace(Settings& s, const TempDir& dir) {
  s.start_directory = dir.path();
  s.settings_file = dir.File("ZVFILE.INI");
  s.keyword_file = dir.File("ZVWORD.INI");
  s.system_date = "06/12/95";
  s.base_date = "06/12/95";
  s.accumulation_directory = dir.path();
  s.work_directory = dir.path();
  s.mail_count = "1";
  // Two board entries are announced, but the keyword file below describes one, so the second
  // appears in the list without a title.
  s.board_count = "2";
  s.other_count = "1";
  dir.Write("ZVWORD.INI",
            "[Mail]\r\nTTL1=" + kMailTitle +
                "\r\nKEY1=K\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n"
                "[Message]\r\nSEQ1=0001\r\nTTL1=Board\r\nKEY1=K\r\n"
                "FIL1=MSGyymm.ADD\r\nFLG1=ADD\r\n"
                "[Other]\r\nSEQ1=0001\r\nTTL1=Other\r\nKEY1=K\r\n"
                "FIL1=OTHyymm.ADD\r\nFLG1=ADD\r\n");
  std::string mail;
  // The mails differ in their number, sender and body, so a test can tell from the display file
  // which one was picked.
  for (int n = 1; n <= 3; ++n)
    mail += Header("Mail", "06/12/95") + "#" + std::to_string(n) +
            " 95/06/12\r\nline 2\r\n" + kSender + "SENDER" + std::to_string(n) +
            "\r\n" + kDocName + kToday + "\r\nbody " + std::to_string(n) +
            "\r\n";
  dir.Write("MAIL9506.ADD", mail);
  dir.Write("MSG9506.ADD", Header("Message", "06/12/95") + "#120 95/06/12\r\n" +
                               kTitle +
                               "(HGB01234) x\r\nA board title\r\nbody\r\n");
}

// Starts a test with a fresh workspace and collects message boxes in boxes instead of showing
// them. A test that expects an error reads them there.
class ViewingGui : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpWorkspace(settings, dir);
    InstallOwnerDrawnButtons();
    // The hook keeps a pointer to this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return MessageAnswer::Ok;
    });
  }
  void TearDown() override {
    SetMessageBoxHook({});
    test::DeleteDisplayWindows();
  }

  // Counts visible windows alone, so one that is closed but not yet deleted is left out. Qt
  // promises no order for top-level widgets, so take an element by position just when the size is
  // known to be 1.
  static std::vector<DisplayWindow*> DisplayWindows() {
    std::vector<DisplayWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<DisplayWindow*>(w); d && d->isVisible())
        found.push_back(d);
    return found;
  }

  // A QListWidget pointer would also convert to the QListView overload below, but this one is the
  // closer match and is chosen.
  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  // The title list is a view on a model that reads its lines on demand.
  static QStringList Items(const QListView* list) {
    QStringList items;
    const QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
      items << model->index(i, 0).data().toString();
    return items;
  }
  static int Count(const QListView* list) { return list->model()->rowCount(); }
  static int Row(const QListView* list) { return list->currentIndex().row(); }
  // A plain list view has no setCurrentRow, so the row is turned into a model index first. A row
  // outside the model gives an invalid index and clears the current line.
  static void SetRow(QListView* list, int row) {
    list->setCurrentIndex(list->model()->index(row, 0));
  }

  TempDir dir;
  Settings settings;
  ViewingValues values;  // what the title list starts from
  std::vector<MessageBoxRequest> boxes;
};

TEST_F(ViewingGui, MessageListLinesAndSelection) {
  MessageListDialog dialog(ListMode::Extracted, settings, nullptr);
  // Asserted before a control is looked up, because the checks that follow rely on a dialog that
  // was set up completely.
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.objectName(), "SELLIST");
  EXPECT_EQ(dialog.windowTitle(), "抽出メッセージ一覧");
  auto* list = dialog.ControlAs<QListWidget>(10010);
  ASSERT_NE(list, nullptr);
  // Counts of 1, 2 and 1 make four lines, in the order mail, board, other. The second board entry
  // keeps its line although its title is empty.
  EXPECT_EQ(Items(list),
            (QStringList{"ﾒｰﾙ\t1:\t受信メール", "ﾒｯｾｰｼﾞ\t1:\tBoard",
                         "ﾒｯｾｰｼﾞ\t2:\t", "ﾌﾘｰ\t1:\tOther"}));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(dialog.ControlAs<QPushButton>(1)->isEnabled());
  // The chosen line is kept as Shift-JIS bytes, while the list shows the same line as Unicode
  // text.
  EXPECT_EQ(dialog.values().chosen_entry_line,
            "\xd2\xb0\xd9\t1:\t" + kMailTitle);
  // Moving the selection updates the chosen line at once, with no button pressed.
  list->setCurrentRow(1);
  EXPECT_EQ(dialog.values().chosen_entry_line,
            "\xd2\xaf\xbe\xb0\xbc\xde\t1:\tBoard");
}

TEST_F(ViewingGui, CountsOfZeroGiveTheMailLineAlone) {
  // The counts are text, and "000" has to be read as zero. mail_count keeps its "1" from the
  // workspace, which leaves one line.
  settings.board_count = "000";
  settings.other_count = "000";
  MessageListDialog dialog(ListMode::Accumulated, settings, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.objectName(), "SMRYLIST");
  auto* list = dialog.ControlAs<QListWidget>(10012);
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(ViewingGui, DoubleClickOpensTheTitleListOfTheChosenEntry) {
  MessageListDialog dialog(ListMode::Accumulated, settings, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  auto* list = dialog.ControlAs<QListWidget>(10012);
  list->setCurrentRow(1);
  QString seen_label;
  // Queued before the signal is emitted, since the double click opens a modal dialog and does not
  // return until that is closed. The timer then runs inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* titles =
        qobject_cast<TitleListDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(titles, nullptr);
    seen_label = titles->ControlAs<QLabel>(10081)->text();
    // Ends the title list, which lets the emit below return.
    titles->Command(2);
  });
  Q_EMIT list->itemDoubleClicked(list->currentItem());
  EXPECT_EQ(seen_label, "メッセージ：Board　【累積】");
  EXPECT_EQ(dialog.values().mode, ListMode::Accumulated);
}

TEST_F(ViewingGui, TitleListShowsAndDisplaysTheChosenMessage) {
  values.mode = ListMode::Extracted;
  // The kind word and the number in this line say which entry of the keyword file the title list
  // is for.
  values.chosen_entry_line = "\xd2\xb0\xd9\t1:\t" + kMailTitle;
  // Declared outside the block, so it can tell after the dialog's end whether the window was
  // deleted with it.
  QPointer<DisplayWindow> shown;
  {
    TitleListDialog dialog(settings, values, nullptr);
    ASSERT_TRUE(dialog.Prepare());
    EXPECT_EQ(dialog.ControlAs<QLabel>(10081)->text(), "受信メール　【抽出】");
    auto* list = dialog.ControlAs<QListView>(10080);
    EXPECT_EQ(Items(list),
              (QStringList{"#1\tSENDER1\t今日", "#2\tSENDER2\t今日",
                           "#3\tSENDER3\t今日"}));
    EXPECT_TRUE(dialog.ControlAs<QPushButton>(1)->isEnabled());
    // Row 1 is the second message, so #2 must turn up in the display file, not the first line that
    // was selected on opening.
    SetRow(list, 1);
    dialog.Command(1);
    ASSERT_EQ(DisplayWindows().size(), 1u);
    shown = DisplayWindows()[0];
    EXPECT_EQ(shown->objectName(), "ROV_MsgDump");
    EXPECT_EQ(shown->windowTitle(), "メッセージ表示");
    EXPECT_TRUE(shown->isMaximized());
    // The stored header line is left out: the display starts at "#2" and ends before the header of
    // the next mail.
    EXPECT_EQ(dir.Read("DISPLAY.TMP"), "#2 95/06/12\r\nline 2\r\n" + kSender +
                                           "SENDER2\r\n" + kDocName + kToday +
                                           "\r\nbody 2\r\n");
    // Another "表示" opens one more window.
    dialog.Command(1);
    EXPECT_EQ(DisplayWindows().size(), 2u);
    // The source gone: the message, and no window.
    std::remove(dir.File("MAIL9506.ADD").c_str());
    dialog.Command(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "指定したメッセージは表示できません");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    // The failed attempt leaves the two windows already open in place.
    EXPECT_EQ(DisplayWindows().size(), 2u);
  }
  // The display windows close with their title list.
  EXPECT_TRUE(shown.isNull());
  EXPECT_TRUE(DisplayWindows().empty());
}

// A mail whose number, sender and title hold TABs: one line of three
// columns, the TABs inside shown as blanks, and "表示" finds the message.
std::string MailWithTabs() {
  return Header("Mail", "06/12/95") + "#4\tHGB01234 95/06/12\r\n" + kSender +
         "TARO\tYAMADA\r\n" + kDocName + "a\tb\r\nbody 4\r\n";
}

TEST_F(ViewingGui, TabsInsideFieldsKeepTheColumnsAndTheKey) {
  // Appended to the three stored mails, so it becomes row 3 of the list.
  dir.Write("MAIL9506.ADD", dir.Read("MAIL9506.ADD") + MailWithTabs());
  values.mode = ListMode::Extracted;
  values.chosen_entry_line = "\xd2\xb0\xd9\t1:\t" + kMailTitle;
  TitleListDialog dialog(settings, values, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  auto* list = dialog.ControlAs<QListView>(10080);
  ASSERT_EQ(Count(list), 4);
  // Two tabs part the three columns, so a tab inside a field would add a fourth. The line has "#4"
  // as its number, although the message has a tab and more text right after it.
  EXPECT_EQ(Items(list).value(3), "#4\tTARO YAMADA\ta b");
  SetRow(list, 3);
  dialog.Command(1);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(DisplayWindows().size(), 1u);
  // Blanks replace tabs in the list alone. The display file must hold the original bytes, starting
  // at "#4", with the tabs in place.
  EXPECT_EQ(dir.Read("DISPLAY.TMP"),
            MailWithTabs().substr(MailWithTabs().find("#4")));
}

TEST_F(ViewingGui, EmptyTitleListDisablesShow) {
  values.mode = ListMode::Accumulated;
  // The workspace has this entry in its keyword file but no OTH9506.ADD. Prepare still succeeds,
  // and an empty list with the show button disabled is the result.
  values.chosen_entry_line = "\xcc\xd8\xb0\t1:\tOther";
  TitleListDialog dialog(settings, values, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(Count(dialog.ControlAs<QListView>(10080)), 0);
  EXPECT_FALSE(dialog.ControlAs<QPushButton>(1)->isEnabled());
  EXPECT_EQ(dialog.ControlAs<QLabel>(10081)->text(),
            "任意指定：Other　【累積】");
}

// A capture log of n numbered lines.
std::string Log(int n) {
  std::string log;
  for (int i = 0; i < n; ++i) log += "line " + std::to_string(i) + "\r\n";
  return log;
}

TEST_F(ViewingGui, LogDumpScrollsBySharedRules) {
  dir.Write("KZ.LOG", Log(2000));
  settings.capture_log = dir.File("KZ.LOG");
  QWidget* opened = OpenLogDump(nullptr, settings);
  auto* window = qobject_cast<DisplayWindow*>(opened);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "ROV_LogDump");
  EXPECT_EQ(window->windowTitle(), "ログファイル　ダンプ表示");
  DisplayScroll& s = SharedDisplayScroll();
  // The calculations below divide by P, so the test stops here if it is still 0.
  ASSERT_GT(s.page_lines, 0) << "the first paint sets P";
  EXPECT_EQ(s.length, 2000);
  const std::int64_t p = s.page_lines;
  EXPECT_TRUE(window->scrollBar()->isVisible());
  // The bar covers the tops that show a full page, 0 to L - P. The keys may take top further, as
  // the Down presses below show.
  EXPECT_EQ(window->scrollBar()->maximum(), 2000 - p);

  Key(window, Qt::Key_Down);
  EXPECT_EQ(s.top, 1);
  Key(window, Qt::Key_PageDown);
  EXPECT_EQ(s.top, 1 + p);
  EXPECT_EQ(window->scrollBar()->value(), 1 + p);
  // Top is 1 + P here: the first Page Up leaves 1, and the second has less than a page to go and
  // stops at 0.
  Key(window, Qt::Key_PageUp);
  Key(window, Qt::Key_PageUp);
  EXPECT_EQ(s.top, 0);
  // Ctrl+End shows the last page, Ctrl+Home the first line; the keys
  // alone do the same.
  for (const auto mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                          Qt::KeyboardModifiers(Qt::NoModifier)}) {
    Key(window, Qt::Key_End, mods);
    EXPECT_EQ(s.top, 2000 - p);
    EXPECT_EQ(window->scrollBar()->value(), window->scrollBar()->maximum());
    Key(window, Qt::Key_Home, mods);
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(window->scrollBar()->value(), 0);
  }
  // The scroll-bar arrow stops at the end of the range, L - P.
  s.top = 2000 - p - 1;
  window->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(s.top, 2000 - p);
  window->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(s.top, 2000 - p);
  // The Down key goes on to the largest multiple of P not above L.
  for (int i = 0; i < 3 * p; ++i) Key(window, Qt::Key_Down);
  EXPECT_EQ(s.top, (2000 / p) * p);
  // Page-bar clicks do nothing.
  const std::int64_t before = s.top;
  window->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(s.top, before);

  // A second log dump: two windows, one shared top, set back to 0.
  QWidget* second = OpenLogDump(nullptr, settings);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(DisplayWindows().size(), 2u);
  // s refers to the state that the second window has just reset, so the first window's position is
  // gone too.
  EXPECT_EQ(s.top, 0);
  QPointer<QWidget> gone(second);
  // Escape closes the window, and the pointer must be null once events have run, which means
  // closing deletes it.
  Key(second, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(gone.isNull());
}

TEST_F(ViewingGui, LogDumpThatCannotBeReadOpensNoWindow) {
  // The file is never written, so reading it fails. The user gets one box, and no window is left
  // behind.
  settings.capture_log = dir.File("GONE.LOG");
  EXPECT_EQ(OpenLogDump(nullptr, settings), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ログファイルを表示できません");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(DisplayWindows().empty());
}

TEST_F(ViewingGui, EmptyDisplayShowsNothingAndHidesTheBar) {
  // An existing but empty log is not an error, unlike a missing one: the window opens with a
  // length of 0 and there is nothing to scroll.
  dir.Write("KZ.LOG", "");
  settings.capture_log = dir.File("KZ.LOG");
  auto* window = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, settings));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SharedDisplayScroll().length, 0);
  EXPECT_FALSE(window->scrollBar()->isVisible());
  Key(window, Qt::Key_Down);
  EXPECT_EQ(SharedDisplayScroll().top, 0);
}

TEST_F(ViewingGui, CloseCommandClosesTheWindow) {
  dir.Write("KZ.LOG", Log(3));
  settings.capture_log = dir.File("KZ.LOG");
  QPointer<QWidget> window = OpenLogDump(nullptr, settings);
  ASSERT_FALSE(window.isNull());
  // Menu commands are found by "ctl" and their number. The log dump's close command is 4000, while
  // the message window's is 4001.
  auto* action = window->findChild<QAction*>("ctl4000");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "表示終了");
  action->trigger();
  // The window deletes itself after closing, so events are run before the pointer is checked.
  QApplication::processEvents();
  EXPECT_TRUE(window.isNull());
}

// Runs `open`; once its modal dialog is up, `work` gets it and must end
// it.
void WhileOpen(const std::function<void()>& open,
               const std::function<void(TemplateDialog*)>& work) {
  bool seen = false;
  // Has to be queued before open is called, because open returns when the dialog ends. The
  // references it captures stay valid, since this function is still waiting in open.
  QTimer::singleShot(0, [&] {
    auto* dialog =
        qobject_cast<TemplateDialog*>(QApplication::activeModalWidget());
    // A failed assertion leaves just this lambda. seen then stays false, and the check after open
    // fails as well.
    ASSERT_NE(dialog, nullptr);
    seen = true;
    work(dialog);
  });
  open();
  // Catches an open that returned without showing a dialog, in which case work never ran and its
  // checks would be missed silently.
  EXPECT_TRUE(seen);
}

// Puts into values what a message list would hand on after its first mail line was chosen, so a
// title list can be opened directly.
void ChooseMailEntry(ViewingValues& values, ListMode mode) {
  values.mode = mode;
  values.chosen_entry_line = "\xd2\xb0\xd9\t1:\t" + kMailTitle;
}

TEST_F(ViewingGui, BrowsingDialogsGiveNoControlTheFocus) {
  ChooseMailEntry(values, ListMode::Accumulated);
  // The cases hold functions rather than dialogs, because opening one blocks and must happen
  // inside WhileOpen.
  const std::vector<std::pair<std::function<void()>, QString>> cases = {
      {[&] { OpenExtractedList(nullptr, settings); }, "SELLIST"},
      {[&] { OpenAccumulatedList(nullptr, settings); }, "SMRYLIST"},
      {[&] { OpenTitleList(nullptr, settings, values); }, "TITLELIST"},
  };
  for (const auto& [open, name] : cases) {
    SCOPED_TRACE(name.toStdString());
    WhileOpen(open, [&](TemplateDialog* d) {
      QApplication::processEvents();
      EXPECT_EQ(d->objectName(), name);
      const QWidget* focus = d->focusWidget();
      // The text after << is evaluated when the check fails, and focus is not null then, so the
      // name can be read.
      EXPECT_TRUE(focus == nullptr || focus == d)
          << focus->objectName().toStdString();
      // The Tab key reaches the list first, then "表示".
      const QString list = name == "SELLIST"    ? "ctl10010"
                           : name == "SMRYLIST" ? "ctl10012"
                                                : "ctl10080";
      // The first Tab goes to the dialog because nothing in it has the focus yet; the second goes
      // to the control that received it.
      Key(d, Qt::Key_Tab);
      ASSERT_NE(d->focusWidget(), nullptr);
      EXPECT_EQ(d->focusWidget()->objectName(), list);
      Key(d->focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(d->focusWidget()->objectName(), "ctl1");
      d->Command(2);
    });
  }
}

// The keys that move the selection work the list wherever the focus is
// in the dialog: on the dialog itself (as it opens), on the list, on a
// button; Enter then opens the chosen line.
TEST_F(ViewingGui, ArrowKeysMoveTheListSelectionWhereverTheFocusIs) {
  ChooseMailEntry(values, ListMode::Accumulated);
  WhileOpen(
      [&] { OpenAccumulatedList(nullptr, settings); },
      [&](TemplateDialog* d) {
        QApplication::processEvents();
        auto* list = d->ControlAs<QListWidget>(10012);
        // The rows expected below count on four lines, so that End lands on row 3.
        ASSERT_EQ(list->count(), 4);
        // The steps build on each other, starting from row 0. Down gives 1, End 3, Up 2, and Up
        // sent from a button gives 1, so adding or moving a step changes the rows expected after
        // it.
        struct Step {
          const char* focus;  // control name, or "" for the dialog
          int key;
          int row;
        } steps[] = {
            {"", Qt::Key_Down, 1},         {"", Qt::Key_End, 3},
            {"", Qt::Key_Up, 2},           {"ctl2", Qt::Key_Up, 1},
            {"ctl2", Qt::Key_Home, 0},     {"ctl10011", Qt::Key_Down, 1},
            {"ctl10012", Qt::Key_Down, 2}, {"ctl100", Qt::Key_PageUp, 0},
        };
        for (const Step& step : steps) {
          QWidget* target = d;
          // An empty name keeps the dialog itself as the target.
          if (*step.focus) target = d->findChild<QWidget*>(step.focus);
          ASSERT_NE(target, nullptr) << step.focus;
          target->setFocus();
          QTest::keyClick(target, static_cast<Qt::Key>(step.key));
          EXPECT_EQ(list->currentRow(), step.row)
              << step.focus << " key " << step.key;
        }
        // The last step, Page Up, has led back to row 0, so the chosen line must be the mail line
        // again.
        EXPECT_EQ(
            static_cast<MessageListDialog*>(d)->values().chosen_entry_line,
            "\xd2\xb0\xd9\t1:\t" + kMailTitle);
        // Enter on the list opens the title list of the chosen line.
        list->setCurrentRow(1);
        QString label;
        // This timer is for the second dialog, which opens on top of the first when Enter is
        // pressed. Both dialogs have to be ended, the inner one first.
        QTimer::singleShot(0, [&] {
          auto* titles =
              qobject_cast<TitleListDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(titles, nullptr);
          label = titles->ControlAs<QLabel>(10081)->text();
          // In the title list too, the arrows work without focus.
          auto* lines = titles->ControlAs<QListView>(10080);
          QApplication::processEvents();
          const int before = Row(lines);
          QTest::keyClick(titles, Qt::Key_Down);
          // The board file holds a single message, so Down has nowhere to go and the row must stay
          // the same.
          EXPECT_EQ(Row(lines), before);  // one line only
          titles->Command(2);
        });
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(label, "メッセージ：Board　【累積】");
        d->Command(2);
      });
}

TEST_F(ViewingGui, TitleListArrowsAndEnterWithoutFocus) {
  ChooseMailEntry(values, ListMode::Accumulated);
  WhileOpen([&] { OpenTitleList(nullptr, settings, values); },
            [&](TemplateDialog* d) {
              QApplication::processEvents();
              auto* list = d->ControlAs<QListView>(10080);
              ASSERT_EQ(Count(list), 3);
              // The list opens with its first line current, so two presses sent to the dialog lead
              // to row 2, the third mail.
              QTest::keyClick(d, Qt::Key_Down);
              QTest::keyClick(d, Qt::Key_Down);
              EXPECT_EQ(Row(list), 2);
              EXPECT_EQ(list->focusPolicy(), Qt::StrongFocus);
              // Enter goes to the dialog too and must show the current line, which the "#3 " at
              // the start of the display file confirms.
              QTest::keyClick(d, Qt::Key_Return);
              ASSERT_EQ(DisplayWindows().size(), 1u);
              EXPECT_TRUE(dir.Read("DISPLAY.TMP").starts_with("#3 "));
              d->Command(2);
            });
}

// A display window of the main window takes the keys while a list
// dialog of the main window is open; the main window does not.
TEST_F(ViewingGui, DisplayWindowWorksWhileAListDialogIsOpen) {
  dir.Write("KZ.LOG", Log(2000));
  settings.capture_log = dir.File("KZ.LOG");
  QMainWindow main;
  main.setCentralWidget(new QWidget);
  main.show();
  int main_keys = 0;
  QPointer<QWidget> dump = OpenLogDump(&main, settings);
  ASSERT_FALSE(dump.isNull());
  EXPECT_EQ(dump->parentWidget(), &main);  // owned: closes with it
  DisplayScroll& s = SharedDisplayScroll();
  ASSERT_EQ(s.top, 0);
  WhileOpen([&] { OpenExtractedList(&main, settings); },
            [&](TemplateDialog* d) {
              // Window modality blocks the dialog's parent, not the whole application. The dump
              // has the same parent as the dialog, so it goes on taking input.
              EXPECT_EQ(d->windowModality(), Qt::WindowModal);
              // The keys go to the window handle, so they pass through Qt's modality check, which
              // an event sent straight to a widget would skip.
              QTest::keyClick(dump->windowHandle(), Qt::Key_Down);
              QTest::keyClick(dump->windowHandle(), Qt::Key_Down);
              QApplication::processEvents();
              EXPECT_EQ(s.top, 2);
              // The main window itself is blocked.
              QMenu* menu = main.menuBar()->addMenu("x");
              QObject::connect(menu->addAction("y"), &QAction::triggered,
                               [&] { ++main_keys; });
              // The shortcut is the probe: if F9 got through to the blocked main window, the
              // action would run and raise main_keys.
              menu->actions()[0]->setShortcut(Qt::Key_F9);
              QTest::keyClick(main.windowHandle(), Qt::Key_F9);
              QApplication::processEvents();
              d->Command(2);
            });
  EXPECT_EQ(main_keys, 0);
  delete dump.data();
}

TEST_F(ViewingGui, EnterAndDoubleClickShowTheChosenMessage) {
  ChooseMailEntry(values, ListMode::Accumulated);
  WhileOpen([&] { OpenTitleList(nullptr, settings, values); },
            [&](TemplateDialog* d) {
              QApplication::processEvents();
              // Enter shows the first message, since the list opens with its first line current. A
              // double click on row 2 then adds a second window.
              Key(d, Qt::Key_Return);  // no control has the focus
              EXPECT_EQ(DisplayWindows().size(), 1u);
              auto* list = d->ControlAs<QListView>(10080);
              SetRow(list, 2);
              Q_EMIT list->doubleClicked(list->currentIndex());
              EXPECT_EQ(DisplayWindows().size(), 2u);
              EXPECT_TRUE(dir.Read("DISPLAY.TMP").starts_with("#3 "));
              d->Command(2);
            });
  // OpenTitleList has returned, so its dialog is gone and both windows must have closed with it.
  EXPECT_TRUE(DisplayWindows().empty());
}

TEST_F(ViewingGui, HelpContextsHelpButtonsAndFishButtons) {
  std::vector<int> help;
  // Records the context numbers instead of opening help. The hook refers to a local list and is
  // removed at the end of the test.
  SetHelpHook([&help](HelpCommand, int context) { help.push_back(context); });
  ChooseMailEntry(values, ListMode::Extracted);
  // make builds the dialog when its turn comes, and the loop takes ownership of the result. The
  // help context belongs to the dialog as a whole, while button_context is what its help button
  // asks for.
  struct Case {
    std::function<TemplateDialog*()> make;
    int help_context;
    int help_button;  // 0: none
    int button_context;
    int fish_button;
    const char* icon;
    const char* fish;
  };
  const Case cases[] = {
      {[&] {
         return new MessageListDialog(ListMode::Extracted, settings, nullptr);
       },
       20006, 10009, 8, 100, "ZV4", "AMAGO"},
      {[&] {
         return new MessageListDialog(ListMode::Accumulated, settings, nullptr);
       },
       20007, 10011, 9, 100, "ZV5", "RAINBOW"},
      {[&] { return new TitleListDialog(settings, values, nullptr); }, 20016, 0,
       0, 104, "ZV6", "BULCK"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TemplateDialog> d(c.make());
    ASSERT_TRUE(d->Prepare());
    SCOPED_TRACE(d->objectName().toStdString());
    EXPECT_EQ(HelpContextOf(d.get()), c.help_context);
    // Emptied for each dialog, so the list compared below holds just what this dialog's help
    // button sent.
    help.clear();
    if (c.help_button != 0) {
      auto* button = d->ControlAs<QPushButton>(c.help_button);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), "ﾍﾙﾌﾟ");
      button->click();
      EXPECT_EQ(help, std::vector<int>{c.button_context});
    }
    auto* fish = d->ControlAs<GraphicButton>(c.fish_button);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->icon_name(), c.icon);
    QString opened;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
      auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      // The name is copied while the dialog is up, because it may not outlive reject. The owner is
      // kept as a bare address and is merely compared afterwards.
      opened = f->objectName();
      owner = f->parentWidget();
      f->reject();
    });
    fish->click();
    EXPECT_EQ(opened, c.fish);
    EXPECT_EQ(owner, d.get());
  }
  SetHelpHook({});
}

TEST_F(ViewingGui, DisplayWindowsDeclareTheirHelpContexts) {
  dir.Write("KZ.LOG", Log(3));
  settings.capture_log = dir.File("KZ.LOG");
  QWidget* dump = OpenLogDump(nullptr, settings);
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ(HelpContextOf(dump), 20018);
  // Opens on the display file that the log dump has just built, so no message needs to be chosen
  // first.
  DisplayWindow* message =
      OpenMessageDisplay(nullptr, DisplayFilePath(settings));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(HelpContextOf(message), 20019);
  EXPECT_EQ(message->findChild<QAction*>("ctl4001")->text(), "表示終了");
}

// Rows of the view from y0 to y1 (exclusive) that hold a dark pixel.
bool HasInk(const QImage& image, int y0, int y1) {
  // Clamping the range lets a caller ask for rows that lie partly outside the image; an empty
  // range gives false. A gray value below 128 counts as ink, so a white background does not.
  for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST_F(ViewingGui, PaintDrawsEveryLineOfThePage) {
  // A one-line display shows its line.
  dir.Write("KZ.LOG", "MMMMMMMM\r\n");
  settings.capture_log = dir.File("KZ.LOG");
  auto* one = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, settings));
  ASSERT_NE(one, nullptr);
  const int h = static_cast<int>(SharedDisplayScroll().line_height);
  ASSERT_GT(h, 0);
  EXPECT_TRUE(HasInk(one->view()->grab().toImage(), 0, h));
  // Closed before the log is replaced, because the next window builds its display in the same
  // shared state.
  delete one;

  // 60 lines on a page of more than 32: every line that shows is drawn,
  // the 33rd and those below it too.
  dir.Write("KZ.LOG", Log(60));
  auto* many = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, settings));
  ASSERT_NE(many, nullptr);
  // Both assertions make sure that the page reaches past row 33. On a smaller screen the loop
  // would not cover the rows this test is about, so it fails instead of passing for nothing.
  ASSERT_GT(SharedDisplayScroll().page_lines, 33);
  const QImage page = many->view()->grab().toImage();
  // The division drops a last row that shows in part. The log's 60 lines must fill all the full
  // rows, since a row beyond them would have no ink.
  const int full_rows = page.height() / h;
  ASSERT_GT(full_rows, 33);
  for (int row = 0; row < full_rows; ++row)
    EXPECT_TRUE(HasInk(page, row * h, (row + 1) * h)) << "row " << row;
}

TEST_F(ViewingGui, ThumbMovesTopWhenReleased) {
  dir.Write("KZ.LOG", Log(500));
  settings.capture_log = dir.File("KZ.LOG");
  auto* window = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, settings));
  ASSERT_NE(window, nullptr);
  QScrollBar* bar = window->scrollBar();
  // Plays a drag step by step: press, move to 123, report the move. Top must not follow until
  // setSliderDown(false) releases the thumb. With 500 lines, 123 is within the bar's range as long
  // as P is at most 377.
  bar->setSliderDown(true);
  bar->setSliderPosition(123);
  bar->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(SharedDisplayScroll().top, 0) << "tracking does nothing";
  bar->setSliderDown(false);  // released
  EXPECT_EQ(SharedDisplayScroll().top, 123);
  EXPECT_EQ(bar->value(), 123);
}

// What the screen shows of the view: the window's pixels as they were
// left, moved by a scroll and repainted only where uncovered.
QImage Shown(DisplayWindow* window) {
  // Pending scrolls and repaints have to reach the screen before it is read, or the picture would
  // be one step behind.
  QApplication::processEvents();
  // grabWindow takes its rectangle relative to the native window, so the view's place inside that
  // window is needed.
  const QPoint at = window->view()->mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), window->view()->width(),
                   window->view()->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Renders the whole view anew, so nothing left over from an earlier scroll can be in it. This is
// the reference that Shown is compared with.
QImage FullPaint(DisplayWindow* window) {
  return window->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(ViewingGui, ScrollingShowsWhatAFullPaintShows) {
  dir.Write("KZ.LOG", Log(200));
  settings.capture_log = dir.File("KZ.LOG");
  auto* window = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr, settings));
  ASSERT_NE(window, nullptr);
  ASSERT_GT(SharedDisplayScroll().page_lines, 33);
  const int h = static_cast<int>(SharedDisplayScroll().line_height);
  // The order matters: top goes 0, 1, 2, 1, then a page down and back to 1. Small scrolls in both
  // directions thus follow each other on pixels that are already moved.
  const std::vector<std::pair<int, const char*>> steps = {
      {Qt::Key_Down, "Down"},      {Qt::Key_Down, "Down again"},
      {Qt::Key_Up, "Up"},          {Qt::Key_PageDown, "Page Down"},
      {Qt::Key_PageUp, "Page Up"},
  };
  for (const auto& [key, name] : steps) {
    SCOPED_TRACE(name);
    Key(window, key);
    const QImage shown = Shown(window);
    EXPECT_TRUE(shown == FullPaint(window));
    // Two blank pictures would be equal as well, so the row at index 33 must also hold text.
    EXPECT_TRUE(HasInk(shown, 33 * h, 34 * h)) << "the 34th line shows";
  }
}

TEST_F(ViewingGui, WindowThatCannotBeCreatedIsReported) {
  dir.Write("KZ.LOG", Log(3));
  settings.capture_log = dir.File("KZ.LOG");
  // A platform that cannot make a native window.
  struct Refusing final : WindowCreation {
    // Says that no window could be made, which sends both open functions down their failure path.
    bool Made(QWidget&) const override { return false; }
  } refusing;
  QWidget* dump = OpenLogDump(nullptr, settings, &refusing);
  DisplayWindow* message =
      OpenMessageDisplay(nullptr, DisplayFilePath(settings), &refusing);
  EXPECT_EQ(dump, nullptr);
  EXPECT_EQ(message, nullptr);
  EXPECT_TRUE(DisplayWindows().empty());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "ZORVIK");
  // The fixed text and the window's title arrive as two parts of the request, so they are joined
  // before comparing.
  EXPECT_EQ(boxes[0].text + boxes[0].appended,
            "Cannot create window  ログファイル　ダンプ表示");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
  EXPECT_EQ(boxes[1].text + boxes[1].appended,
            "Cannot create window  メッセージ表示");
}

TEST_F(Gallery, ViewingDialogsAndWindows) {
  // This test uses another fixture, so it sets up its own directory, settings and values. The
  // directory is declared first and is therefore destroyed after the dialogs that read from it.
  TempDir dir;
  Settings settings;
  ViewingValues values;
  SetUpWorkspace(settings, dir);
  InstallOwnerDrawnButtons();
  {
    MessageListDialog extracted(ListMode::Extracted, settings, nullptr);
    ASSERT_TRUE(extracted.Prepare());
    SaveGalleryShot(&extracted, "SELLIST");
    MessageListDialog accumulated(ListMode::Accumulated, settings, nullptr);
    ASSERT_TRUE(accumulated.Prepare());
    SaveGalleryShot(&accumulated, "SMRYLIST");
  }
  // A sender and a title with TABs inside keep the columns.
  dir.Write("MAIL9506.ADD", dir.Read("MAIL9506.ADD") + MailWithTabs());
  values.mode = ListMode::Accumulated;
  values.chosen_entry_line = "\xd2\xb0\xd9\t1:\t" + kMailTitle;
  TitleListDialog titles(settings, values, nullptr);
  ASSERT_TRUE(titles.Prepare());
  SaveGalleryShot(&titles, "TITLELIST");
  // Shows the message of the current line. The new window is then picked out of the top-level
  // widgets by its object name.
  titles.Command(1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "ROV_MsgDump") SaveGalleryShot(w, "ROV_MsgDump");

  std::string log;
  for (int i = 0; i < 60; ++i)
    log += "#" + std::to_string(1000 + i) + " " + kSender + kToday +
           " \x83\x8d\x83\x4f line " + std::to_string(i) + "\r\n";
  dir.Write("KZ.LOG", log);
  settings.capture_log = dir.File("KZ.LOG");
  QWidget* dump = OpenLogDump(nullptr, settings);
  ASSERT_NE(dump, nullptr);
  SaveGalleryShot(dump, "ROV_LogDump");
  // The window was opened without a parent, so no owner would delete it.
  delete dump;
}

}  // namespace
}  // namespace zv::gui
