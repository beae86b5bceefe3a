/*
 * Drives the mail keyword dialog through its controls and checks entry one in the keyword file,
 * the "Mal" count in the settings file and settings.mail_count in memory. A test sets up files or
 * settings, builds the dialog, calls Prepare(), and only then types and clicks by control id; 1
 * stores and 2 cancels. The fixture's boxes and help collect the message boxes and help requests
 * raised on the way.
 */
#include "dialogs/gui/mail_keyword_dialog.h"

#include "dialogs/gui/limited_edit.h"
#include "dialogs/gui/settings_dialog_fixture.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "support/gui/gallery.h"

namespace zv::test {
namespace {

using gui::MailKeywordDialog;

class MailKeywordDialogTest : public SettingsDialogTest {
 protected:
  std::string Mail(const char* key) {
    return ReadProfileString(settings.keyword_file, "Mail", key, "<none>", 256);
  }
  std::string MailCount() {
    return ReadProfileString(settings.settings_file, "Count", "Mal", "<none>",
                             8);
  }
};

TEST_F(MailKeywordDialogTest, FirstRunShowsDefaultsThenTheStoredEntry) {
  {
    MailKeywordDialog d(settings, nullptr);
    ASSERT_TRUE(d.Prepare());
    EXPECT_EQ("SETMALKEY", d.objectName().toStdString());
    EXPECT_EQ("受信メール", Text(d, 10031).toStdString());
    EXPECT_EQ("発信者：", Text(d, 10036).toStdString());
    EXPECT_EQ("MAILyymm.ADD", Text(d, 10037).toStdString());
    EXPECT_TRUE(Checked(d, 10038));
    Click(d, 1);
    EXPECT_EQ(1, d.result());
  }
  EXPECT_EQ(Sjis("受信メール"), Mail("TTL1"));
  EXPECT_EQ(Sjis("発信者："), Mail("KEY1"));
  EXPECT_EQ("MAILyymm.ADD", Mail("FIL1"));
  EXPECT_EQ("ADD", Mail("FLG1"));
  EXPECT_EQ("1", MailCount());
  EXPECT_EQ("1", settings.mail_count);

  {
    // The count is "1" by now, so this dialog opens on the stored entry. It changes title, file
    // and mode, which the third dialog has to read back.
    MailKeywordDialog d(settings, nullptr);
    ASSERT_TRUE(d.Prepare());
    Type(d, 10031, QString::fromUtf8("私信"));
    Type(d, 10037, "PRIVyymm.ADD");
    Click(d, 10039);
    Click(d, 1);
  }
  MailKeywordDialog again(settings, nullptr);
  ASSERT_TRUE(again.Prepare());
  EXPECT_EQ("私信", Text(again, 10031).toStdString());
  EXPECT_EQ("PRIVyymm.ADD", Text(again, 10037).toStdString());
  EXPECT_TRUE(Checked(again, 10039));
  EXPECT_EQ("NEW", Mail("FLG1"));
}

// The mode is matched by case: "new" is not taken as NEW, so button 10038 is checked and OK writes
// "ADD" over it.
TEST_F(MailKeywordDialogTest, LowerCaseNewOpensAsAddAndIsStoredAsAdd) {
  // A hand-edited file: mode "new", and a stray key that the store drops.
  dir.Write("ZVWORD.INI",
            "[Mail]\r\nTTL1=T\r\nKEY1=K\r\nFIL1=F.ADD\r\nFLG1=new\r\n"
            "TTL2=stray\r\n");
  settings.mail_count = "1";
  MailKeywordDialog d(settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_TRUE(Checked(d, 10038));
  EXPECT_FALSE(Checked(d, 10039));
  Click(d, 1);
  EXPECT_EQ("ADD", Mail("FLG1"));
  EXPECT_EQ("<none>", Mail("TTL2"));
}

TEST_F(MailKeywordDialogTest, ACountWithoutEntryOneShowsTheDefaults) {
  settings.mail_count = "1";  // no keyword file at all
  MailKeywordDialog d(settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ("受信メール", Text(d, 10031).toStdString());
}

TEST_F(MailKeywordDialogTest, CancelStoresNothing) {
  MailKeywordDialog d(settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  Click(d, 10039);
  Click(d, 2);
  EXPECT_EQ(2, d.result());
  EXPECT_FALSE(dir.Exists("ZVWORD.INI"));
  EXPECT_EQ("0", MailCount());
  EXPECT_EQ("0", settings.mail_count);
}

TEST_F(MailKeywordDialogTest, RefusesFieldsTheKeywordFileCannotCarry) {
  const char* const kBlank =
      "空欄やカンマ（,）を含む項目、前後に空白のある項目は設定できません";
  // Each row spoils one field and leaves the others at their defaults, so the box can only come
  // from that field. "F.ADD ", for example, is refused for its trailing space alone.
  struct Case {
    int field;
    QString text;
    const char* message;
  } cases[] = {
      {10031, "", kBlank},
      {10036, "   ", kBlank},
      {10036, "a,b", kBlank},
      {10031, " lead", kBlank},
      {10037, "F.ADD ", kBlank},
      {10031, "*title", "先頭に＊は使えません"},
      {10037, "sub/F.ADD", "ファイル名に / は使えません"},
      {10031, QString::fromUtf8("\xf0\x9f\x90\x9f"),  // a fish emoji
       "シフトJISで表せない文字が含まれています"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    MailKeywordDialog d(settings, nullptr);
    ASSERT_TRUE(d.Prepare());
    // The isVisible() check below needs a dialog that was shown and that the refused OK did not
    // close.
    d.show();
    Type(d, c.field, c.text);
    Click(d, 1);
    ASSERT_EQ(1u, boxes.size()) << c.text.toStdString();
    EXPECT_EQ(c.message, boxes[0].text) << c.text.toStdString();
    EXPECT_EQ("入力エラー", boxes[0].caption);
    EXPECT_EQ(MessageIcon::Exclamation, boxes[0].icon);
    EXPECT_TRUE(d.isVisible());
  }
  EXPECT_FALSE(dir.Exists("ZVWORD.INI"));
  EXPECT_EQ("0", settings.mail_count);
}

TEST_F(MailKeywordDialogTest, RefusesAnEntryLineLongerThan255Bytes) {
  // Stored fields of 127 bytes each (as a hand-edited file may hold).
  const std::string k(127, 'k');
  // The two 127-byte fields, F.ADD (5) and ADD (3) come to 262 bytes before any separator, so the
  // line is over the limit although nothing is typed here.
  dir.Write("ZVWORD.INI", "[Mail]\r\nTTL1=" + k + "\r\nKEY1=" + k +
                              "\r\nFIL1=F.ADD\r\nFLG1=ADD\r\n");
  settings.mail_count = "1";
  MailKeywordDialog d(settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  Click(d, 1);
  EXPECT_EQ("入力が長すぎます", LastBox());
}

TEST_F(MailKeywordDialogTest, AFailedStoreKeepsTheCountAndTheDialog) {
  // The directory "missing" is never created, so the keyword file cannot be written, and both
  // counts have to stay at "0".
  settings.keyword_file = dir.File("missing/ZVWORD.INI");
  MailKeywordDialog d(settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  Click(d, 1);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("設定エラー", boxes[0].caption);
  EXPECT_NE(std::string::npos,
            (boxes[0].text + boxes[0].appended).find("missing/ZVWORD.INI"));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ("0", settings.mail_count);
  EXPECT_EQ("0", MailCount());

  // The count cannot be written: the entry is taken back out of the
  // keyword file, which goes on agreeing with the count.
  boxes.clear();
  settings.keyword_file = dir.File("ZVWORD.INI");
  settings.settings_file = dir.File("missing/ZVFILE.INI");
  MailKeywordDialog again(settings, nullptr);
  ASSERT_TRUE(again.Prepare());
  again.show();
  Click(again, 1);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ("0", settings.mail_count);
  EXPECT_FALSE(ReadMailEntry(settings.keyword_file, 1));
}

// The emoji is a surrogate pair in a QString, yet it counts as one character of two bytes; with
// the "a" that makes 3.
TEST_F(MailKeywordDialogTest, FieldsCountShiftJisBytes) {
  // Full-width characters take two bytes each, 4 in all; the half-width kana below take one each,
  // 3 in all.
  EXPECT_EQ(4, gui::FieldByteLength(QString::fromUtf8("受信"),
                                    gui::FieldBytes::kShiftJis));
  EXPECT_EQ(3, gui::FieldByteLength(QString::fromUtf8("ｱｲｳ"),
                                    gui::FieldBytes::kShiftJis));
  // A character without a Shift-JIS form counts two while it is typed.
  EXPECT_EQ(3, gui::FieldByteLength(QString::fromUtf8("a\xf0\x9f\x90\x9f"),
                                    gui::FieldBytes::kShiftJis));
  // File names are counted in UTF-8, three bytes for each of these characters, so the same text
  // comes to 6.
  EXPECT_EQ(6, gui::FieldByteLength(QString::fromUtf8("受信"),
                                    gui::FieldBytes::kFileSystem));
}

TEST_F(MailKeywordDialogTest, HelpFishAndEntryPoint) {
  MailKeywordDialog d(settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  Click(d, 10030);
  EXPECT_EQ(std::vector<int>{14}, help);
  EXPECT_EQ(20011, gui::HelpContextOf(&d));
  EXPECT_EQ("ZV3", d.ControlAs<gui::GraphicButton>(108)->icon_name());
  // The handler has to be set before the click, because the click does not return until the modal
  // dialog is closed.
  WhenModal("YAMAME", [](QDialog* f) { f->reject(); });
  Click(d, 108);

  WhenModal("SETMALKEY", [](QDialog* m) { ClickIn(m, 1); });
  EXPECT_EQ(1, gui::OpenMailKeywordDialog(nullptr, settings));
  EXPECT_EQ("1", settings.mail_count);
}

// A count of "0" makes the picture show the dialog as it opens before anything is stored.
TEST_F(Gallery, MailKeywordDialog) {
  gui::InstallOwnerDrawnButtons();
  Settings s;
  s.mail_count = "0";
  MailKeywordDialog d(s, nullptr);
  ASSERT_TRUE(d.Prepare());
  SaveGalleryShot(&d, "SETMALKEY");
}

}  // namespace
}  // namespace zv::test
