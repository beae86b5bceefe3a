/*
 * Checks message boxes from two sides. The first tests swap the real box for a hook that records
 * each request and answers at once, so texts, icons and return codes can be compared without a
 * window. The later tests leave the hook unset and drive the real modal box from a timer that
 * fires inside its event loop.
 */
#include "ui-support/gui/string_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "resources/gui/pictures.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/message_box.h"

namespace zv::gui {
namespace {

class BoxRecorder {
 public:
  // The hook keeps a pointer to this object, so the recorder has to stay in place for as long as
  // the hook is set.
  explicit BoxRecorder(MessageAnswer answer = MessageAnswer::Ok) {
    SetMessageBoxHook([this, answer](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return answer;
    });
  }
  // Without this the next box would call into a destroyed recorder instead of opening a window.
  ~BoxRecorder() { SetMessageBoxHook({}); }
  std::vector<MessageBoxRequest> boxes;
};

TEST(StringMessage, ResourceReportsCarryTheirTextNameAndIcon) {
  BoxRecorder rec;
  ReportCannotCreateDialog(nullptr, "ZORVIKCLIENT");
  ReportCannotLoadIcon("ZV3");
  ReportCannotLoadBitmap("TBOPEN");
  ReportCannotCreateWindow("入力ログ");
  // A wrong count ends the test here, because the loop below indexes want by the recorded boxes.
  ASSERT_EQ(rec.boxes.size(), 4u);
  struct Want {
    const char* shown;
    MessageIcon icon;
  };
  const Want want[] = {
      {"Cannot create dialog box  ZORVIKCLIENT", MessageIcon::Stop},
      {"Cannot load icon  ZV3", MessageIcon::Information},
      {"Cannot load bitmap  TBOPEN", MessageIcon::Information},
      {"Cannot create window  入力ログ", MessageIcon::Information},
  };
  for (std::size_t i = 0; i < rec.boxes.size(); ++i) {
    // The double space in the dialog text comes from both halves: "Cannot create dialog box " ends
    // with one and the appended " ZORVIKCLIENT" begins with one.
    EXPECT_EQ(rec.boxes[i].text + rec.boxes[i].appended, want[i].shown);
    EXPECT_EQ(rec.boxes[i].icon, want[i].icon);
    EXPECT_EQ(rec.boxes[i].caption, "ZORVIK");
    EXPECT_EQ(rec.boxes[i].buttons, MessageButtons::Ok);
  }
}

TEST(StringMessage, TooLongANameIsLeftOutAndAMissingStringSaysSo) {
  BoxRecorder rec(MessageAnswer::Cancel);
  const std::string long_name(200, 'X');
  EXPECT_EQ(ShowStringMessage(nullptr, 4001, long_name,
                              MessageButtons::OkCancel, MessageIcon::Stop),
            2);
  // The hook answers Cancel here too, yet a missing string gives 0 and not the 2 seen above.
  EXPECT_EQ(ShowStringMessage(nullptr, 4002, "NAME", MessageButtons::Ok,
                              MessageIcon::Information),
            0);
  ASSERT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[0].text, "Cannot create dialog box ");
  EXPECT_EQ(rec.boxes[0].appended, "");
  EXPECT_EQ(rec.boxes[1].text, "Cannot load string.");
  EXPECT_EQ(rec.boxes[1].appended, "");
  EXPECT_EQ(rec.boxes[1].caption, "ZORVIK");
  // The call asked for Information; the missing string turns it into Stop.
  EXPECT_EQ(rec.boxes[1].icon, MessageIcon::Stop);
}

// The real box: Qt's own buttons in Japanese, the caption, and a name
// shown as plain text.
TEST(MessageBox, RealBoxReadsOkAndCancelInJapanese) {
  ASSERT_TRUE(QtJapaneseLoaded());
  QStringList buttons;
  QString title, text;
  // ShowMessageBox blocks until the box is answered, so the checks are queued beforehand and run
  // once its event loop turns.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    box->button(QMessageBox::Cancel)->click();
  });
  MessageBoxRequest r;
  r.text = "Cannot create dialog box ";
  r.appended = " <b>NAME</b>";
  r.buttons = MessageButtons::OkCancel;
  r.icon = MessageIcon::Information;
  EXPECT_EQ(ShowMessageBox(nullptr, r), MessageAnswer::Cancel);
  EXPECT_EQ(title, "ZORVIK");
  EXPECT_EQ(text, "Cannot create dialog box  <b>NAME</b>");
  // The order of the buttons depends on the platform's layout, so it is taken out of the
  // comparison.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"OK", "キャンセル"}));
}

// A box that opens as the window that had the keyboard closes (the
// import's summary after its progress dialog) takes the keyboard: Enter
// answers it. Before the main window exists it shows the program icon.
TEST(MessageBox, RealBoxTakesTheKeyboardAndShowsTheProgramIcon) {
  QDialog closing;
  closing.show();
  closing.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&closing));
  bool focused = false;
  QImage icon;
  QTimer::singleShot(0, [&] {
    closing.hide();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    icon = box->windowIcon().pixmap(32).toImage();
    focused = QTest::qWaitFor([box] {
      return QApplication::focusWidget() == box->button(QMessageBox::Ok);
    });
    // With no focus widget the key goes to the box itself, so the box can still be answered and
    // the test fails on focused below.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = box;
    QTest::keyClick(target, Qt::Key_Return);
  });
  MessageBoxRequest r;
  r.text = "3個のログファイルを取り込みました";
  r.buttons = MessageButtons::OkCancel;
  EXPECT_EQ(ShowMessageBox(nullptr, r), MessageAnswer::Ok);
  EXPECT_TRUE(focused);
  // QIcon has no equality operator, so the pixels are compared at one size.
  EXPECT_EQ(icon, ProgramIcon().pixmap(32).toImage());
}

}  // namespace
}  // namespace zv::gui
