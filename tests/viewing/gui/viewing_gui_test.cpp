#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "settings/core/settings.h"
#include "support/core/temp_dir.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/message_box.h"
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

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

std::string Header(const std::string& kind, const std::string& date) {
  return "---<<" + kind + date + ">>--- Selecting Text ---------------\r\n";
}

void SetUpWorkspace(const TempDir& dir) {
  Settings& s = AppSettings();
  s = Settings{};
  s.start_directory = dir.path();
  s.settings_file = dir.File("ZVFILE.INI");
  s.keyword_file = dir.File("ZVWORD.INI");
  s.system_date = "06/12/95";
  s.base_date = "06/12/95";
  s.accumulation_directory = dir.path();
  s.work_directory = dir.path();
  s.mail_count = "1";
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

class ViewingGui : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpWorkspace(dir);
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return MessageAnswer::Ok;
    });
  }
  void TearDown() override {
    SetMessageBoxHook({});
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<DisplayWindow*>(w)) delete w;
  }

  static std::vector<DisplayWindow*> DisplayWindows() {
    std::vector<DisplayWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<DisplayWindow*>(w); d && d->isVisible())
        found.push_back(d);
    return found;
  }

  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }

  TempDir dir;
  std::vector<MessageBoxRequest> boxes;
};

TEST_F(ViewingGui, MessageListLinesAndSelection) {
  MessageListDialog dialog(ListMode::Extracted, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.objectName(), "SELLIST");
  EXPECT_EQ(dialog.windowTitle(), "抽出メッセージ一覧");
  auto* list = dialog.ControlAs<QListWidget>(10010);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Items(list),
            (QStringList{"ﾒｰﾙ\t1:\t受信メール", "ﾒｯｾｰｼﾞ\t1:\tBoard",
                         "ﾒｯｾｰｼﾞ\t2:\t", "ﾌﾘｰ\t1:\tOther"}));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(dialog.ControlAs<QPushButton>(1)->isEnabled());
  EXPECT_EQ(SharedViewingValues().chosen_entry_line,
            "\xd2\xb0\xd9\t1:\t" + kMailTitle);
  list->setCurrentRow(1);
  EXPECT_EQ(SharedViewingValues().chosen_entry_line,
            "\xd2\xaf\xbe\xb0\xbc\xde\t1:\tBoard");
}

TEST_F(ViewingGui, CountsOfZeroGiveTheMailLineAlone) {
  AppSettings().board_count = "000";
  AppSettings().other_count = "000";
  MessageListDialog dialog(ListMode::Accumulated, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.objectName(), "SMRYLIST");
  auto* list = dialog.ControlAs<QListWidget>(10012);
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(ViewingGui, DoubleClickOpensTheTitleListOfTheChosenEntry) {
  MessageListDialog dialog(ListMode::Accumulated, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  auto* list = dialog.ControlAs<QListWidget>(10012);
  list->setCurrentRow(1);
  QString seen_label;
  QTimer::singleShot(0, [&] {
    auto* titles =
        qobject_cast<TitleListDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(titles, nullptr);
    seen_label = titles->ControlAs<QLabel>(10081)->text();
    titles->Command(2);
  });
  Q_EMIT list->itemDoubleClicked(list->currentItem());
  EXPECT_EQ(seen_label, "メッセージ：Board　【累積】");
  EXPECT_EQ(SharedViewingValues().mode, ListMode::Accumulated);
}

TEST_F(ViewingGui, TitleListShowsAndDisplaysTheChosenMessage) {
  SharedViewingValues().mode = ListMode::Extracted;
  SharedViewingValues().chosen_entry_line = "\xd2\xb0\xd9\t1:\t" + kMailTitle;
  QPointer<DisplayWindow> shown;
  {
    TitleListDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Prepare());
    EXPECT_EQ(dialog.ControlAs<QLabel>(10081)->text(), "受信メール　【抽出】");
    auto* list = dialog.ControlAs<QListWidget>(10080);
    EXPECT_EQ(Items(list),
              (QStringList{"#1\tSENDER1\t今日", "#2\tSENDER2\t今日",
                           "#3\tSENDER3\t今日"}));
    EXPECT_TRUE(dialog.ControlAs<QPushButton>(1)->isEnabled());
    list->setCurrentRow(1);
    dialog.Command(1);
    ASSERT_EQ(DisplayWindows().size(), 1u);
    shown = DisplayWindows()[0];
    EXPECT_EQ(shown->objectName(), "ROV_MsgDump");
    EXPECT_EQ(shown->windowTitle(), "メッセージ表示");
    EXPECT_TRUE(shown->isMaximized());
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
    EXPECT_EQ(DisplayWindows().size(), 2u);
  }
  // The display windows close with their title list.
  EXPECT_TRUE(shown.isNull());
  EXPECT_TRUE(DisplayWindows().empty());
}

TEST_F(ViewingGui, EmptyTitleListDisablesShow) {
  SharedViewingValues().mode = ListMode::Accumulated;
  SharedViewingValues().chosen_entry_line = "\xcc\xd8\xb0\t1:\tOther";
  TitleListDialog dialog(nullptr);
  ASSERT_TRUE(dialog.Prepare());
  EXPECT_EQ(dialog.ControlAs<QListWidget>(10080)->count(), 0);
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
  AppSettings().capture_log = dir.File("KZ.LOG");
  QWidget* opened = OpenLogDump(nullptr);
  auto* window = qobject_cast<DisplayWindow*>(opened);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "ROV_LogDump");
  EXPECT_EQ(window->windowTitle(), "ログファイル　ダンプ表示");
  DisplayScroll& s = SharedDisplayScroll();
  ASSERT_GT(s.page_lines, 0) << "the first paint sets P";
  EXPECT_EQ(s.length, 2000);
  const std::int64_t p = s.page_lines;
  EXPECT_TRUE(window->scrollBar()->isVisible());
  EXPECT_EQ(window->scrollBar()->maximum(), 2000 - p);

  Key(window, Qt::Key_Down);
  EXPECT_EQ(s.top, 1);
  Key(window, Qt::Key_PageDown);
  EXPECT_EQ(s.top, 1 + p);
  EXPECT_EQ(window->scrollBar()->value(), 1 + p);
  Key(window, Qt::Key_PageUp);
  Key(window, Qt::Key_PageUp);
  EXPECT_EQ(s.top, 0);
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
  QWidget* second = OpenLogDump(nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(DisplayWindows().size(), 2u);
  EXPECT_EQ(s.top, 0);
  QPointer<QWidget> gone(second);
  Key(second, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(gone.isNull());
}

TEST_F(ViewingGui, LogDumpThatCannotBeReadOpensNoWindow) {
  AppSettings().capture_log = dir.File("GONE.LOG");
  EXPECT_EQ(OpenLogDump(nullptr), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ログファイルを表示できません");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(DisplayWindows().empty());
}

TEST_F(ViewingGui, EmptyDisplayShowsNothingAndHidesTheBar) {
  dir.Write("KZ.LOG", "");
  AppSettings().capture_log = dir.File("KZ.LOG");
  auto* window = qobject_cast<DisplayWindow*>(OpenLogDump(nullptr));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SharedDisplayScroll().length, 0);
  EXPECT_FALSE(window->scrollBar()->isVisible());
  Key(window, Qt::Key_Down);
  EXPECT_EQ(SharedDisplayScroll().top, 0);
}

TEST_F(ViewingGui, CloseCommandClosesTheWindow) {
  dir.Write("KZ.LOG", Log(3));
  AppSettings().capture_log = dir.File("KZ.LOG");
  QPointer<QWidget> window = OpenLogDump(nullptr);
  ASSERT_FALSE(window.isNull());
  auto* action = window->findChild<QAction*>("ctl4000");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "表示終了");
  action->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(window.isNull());
}

TEST(Gallery, ViewingDialogsAndWindows) {
  TempDir dir;
  SetUpWorkspace(dir);
  {
    MessageListDialog extracted(ListMode::Extracted, nullptr);
    ASSERT_TRUE(extracted.Prepare());
    SaveGalleryShot(&extracted, "SELLIST");
    MessageListDialog accumulated(ListMode::Accumulated, nullptr);
    ASSERT_TRUE(accumulated.Prepare());
    SaveGalleryShot(&accumulated, "SMRYLIST");
  }
  SharedViewingValues().mode = ListMode::Accumulated;
  SharedViewingValues().chosen_entry_line = "\xd2\xb0\xd9\t1:\t" + kMailTitle;
  TitleListDialog titles(nullptr);
  ASSERT_TRUE(titles.Prepare());
  SaveGalleryShot(&titles, "TITLELIST");
  titles.Command(1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "ROV_MsgDump") SaveGalleryShot(w, "ROV_MsgDump");

  std::string log;
  for (int i = 0; i < 60; ++i)
    log += "#" + std::to_string(1000 + i) + " " + kSender + kToday +
           " \x83\x8d\x83\x4f line " + std::to_string(i) + "\r\n";
  dir.Write("KZ.LOG", log);
  AppSettings().capture_log = dir.File("KZ.LOG");
  QWidget* dump = OpenLogDump(nullptr);
  ASSERT_NE(dump, nullptr);
  SaveGalleryShot(dump, "ROV_LogDump");
  delete dump;
}

}  // namespace
}  // namespace zv::gui
