/*
 * Drives the base date dialog as a user would: Prepare fills the fields, Type or TypeKeys edits
 * them, and Click presses a button by its id. Only button 1 carries the fields over into
 * settings.base_date and the ui; button 10006 refills them from the system date, and button 2
 * drops the edits. Message boxes and help requests are recorded in boxes and help, where the tests
 * read them.
 */
#include "dialogs/gui/base_date_dialog.h"

#include <QTest>

#include "dialogs/gui/settings_dialog_fixture.h"
#include "support/gui/gallery.h"

namespace zv::test {
namespace {

using gui::BaseDateDialog;

class BaseDateDialogTest : public SettingsDialogTest {};

TEST_F(BaseDateDialogTest, ChangeSetsTheBaseDateAndItsFieldOnly) {
  const std::string capture_log = settings.capture_log;
  BaseDateDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ("SETTINGDATE", d.objectName().toStdString());
  // The stored text has the month first but the dialog the year, so "06/12/95" is spread as 95,
  // 06, 12.
  EXPECT_EQ("95", Text(d, 10007).toStdString());
  EXPECT_EQ("06", Text(d, 10008).toStdString());
  EXPECT_EQ("12", Text(d, 10076).toStdString());

  Type(d, 10007, "95");
  Type(d, 10008, "05");
  Type(d, 10076, "1");  // one digit gets its leading zero
  Click(d, 1);
  EXPECT_EQ(1, d.result());
  EXPECT_EQ("05/01/95", settings.base_date);
  // The system date must not follow the base date, since button 10006 refills the fields from it.
  EXPECT_EQ("06/12/95", settings.system_date);
  EXPECT_EQ("05/01/95", ui.fields[InfoField::BaseDate]);
  // The selected capture log and its field stay.
  EXPECT_EQ(capture_log, settings.capture_log);
  EXPECT_EQ(0u, ui.fields.count(InfoField::CaptureLog));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BaseDateDialogTest, DefaultsRefillTheSystemDateAndCancelKeepsAll) {
  // A base date unlike the system date tells the two sources apart: opening shows 94, the defaults
  // show 95 and also replace the typed month.
  settings.base_date = "01/02/94";
  BaseDateDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ("94", Text(d, 10007).toStdString());
  Type(d, 10008, "11");
  Click(d, 10006);
  EXPECT_EQ("95", Text(d, 10007).toStdString());
  EXPECT_EQ("06", Text(d, 10008).toStdString());
  EXPECT_EQ("12", Text(d, 10076).toStdString());
  EXPECT_EQ("01/02/94", settings.base_date);  // only "変更" sets it
  Click(d, 2);
  EXPECT_EQ(2, d.result());
  EXPECT_EQ("01/02/94", settings.base_date);
  EXPECT_TRUE(ui.fields.empty());
}

TEST_F(BaseDateDialogTest, RefusesFieldsThatAreNotOneOrTwoDigits) {
  const char* const bad[][3] = {{"", "05", "01"},
                                {"95", "x", "01"},
                                {"95", "05", " "},
                                {"9.", "05", "01"}};
  for (const auto& f : bad) {
    // boxes collects over the whole test, so it is emptied for the count of one to belong to this
    // row.
    boxes.clear();
    BaseDateDialog d(settings, ui, nullptr);
    ASSERT_TRUE(d.Prepare());
    // A dialog that was never shown is not visible, so without this the check that it stays open
    // would fail.
    d.show();
    Type(d, 10007, f[0]);
    Type(d, 10008, f[1]);
    Type(d, 10076, f[2]);
    Click(d, 1);
    ASSERT_EQ(1u, boxes.size()) << f[0] << "/" << f[1] << "/" << f[2];
    EXPECT_EQ("年月日は２桁までの数字で指定してください", boxes[0].text);
    EXPECT_EQ("入力エラー", boxes[0].caption);
    EXPECT_EQ(MessageIcon::Exclamation, boxes[0].icon);
    EXPECT_TRUE(d.isVisible());  // stays open
    EXPECT_EQ("06/12/95", settings.base_date);
  }
  // The fields take two characters at most.
  BaseDateDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ(2, d.ControlAs<QLineEdit>(10007)->maxLength());
}

TEST_F(BaseDateDialogTest, TypedFieldsTakeTwoDigits) {
  BaseDateDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  TypeKeys(d, 10007, "96");
  TypeKeys(d, 10008, "123");  // a third character is not taken
  TypeKeys(d, 10076, "7");
  EXPECT_EQ("96", Text(d, 10007).toStdString());
  EXPECT_EQ("12", Text(d, 10008).toStdString());
  Click(d, 1);
  EXPECT_TRUE(boxes.empty());
  // The month is "123" cut to 12, and the day 7 gets its leading zero.
  EXPECT_EQ("12/07/96", settings.base_date);
}

TEST_F(BaseDateDialogTest, TabLeadsFromYearToMonthToDayToChange) {
  BaseDateDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  d.activateWindow();
  // Keyboard focus belongs to the active window, so the test waits for activation before it places
  // the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.ControlAs<QLineEdit>(10007)->setFocus();
  for (int next : {10008, 10076, 1}) {
    // Each Tab goes to the widget that has the focus at that moment, so the walk continues from
    // where the last one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.ControlAs<QWidget>(next)) << next;
  }
}

TEST_F(BaseDateDialogTest, HelpAndFishButtons) {
  BaseDateDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  Click(d, 10005);
  EXPECT_EQ(std::vector<int>{10}, help);
  EXPECT_EQ(20003, gui::HelpContextOf(&d));
  auto* fish = d.ControlAs<gui::GraphicButton>(107);
  ASSERT_NE(nullptr, fish);
  EXPECT_EQ("ZV3", fish->icon_name());
  // Set up before the click, because the modal dialog keeps click() from returning until it is
  // closed.
  WhenModal("YAMAME", [](QDialog* f) { f->reject(); });
  fish->click();
}

TEST_F(BaseDateDialogTest, EntryPointRunsOnTheCallersSettings) {
  WhenModal("SETTINGDATE", [](QDialog* d) {
    gui::FindControlAs<QLineEdit>(d, 10007)->setText("96");
    ClickIn(d, 1);
  });
  EXPECT_EQ(1, gui::OpenBaseDateDialog(nullptr, settings, ui));
  // Only the year was edited; month and day come from the settings the dialog opened with.
  EXPECT_EQ("06/12/96", settings.base_date);
  EXPECT_EQ("06/12/96", ui.fields[InfoField::BaseDate]);
}

TEST_F(Gallery, BaseDateDialog) {
  gui::InstallOwnerDrawnButtons();
  Settings s;
  // Fixed dates keep the picture the same whatever day it is taken.
  s.base_date = s.system_date = "06/12/95";
  RecordingUi ui;
  BaseDateDialog d(s, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  SaveGalleryShot(&d, "SETTINGDATE");
}

}  // namespace
}  // namespace zv::test
