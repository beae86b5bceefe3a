/*
 * Tests two pairs of keyword dialogs, board and other, in which a list dialog edits a set of
 * "No.,title,keyword,file,mode" lines and a detail dialog edits one of them. Adds, changes and
 * deletes act on the list's model. OK then writes the lines to the keyword file and the count to
 * both the settings file and settings, while Cancel leaves these alone. The detail dialog is
 * modal, so a test hands its steps to WhenModal before the click that opens it. StoreBoard and
 * StoredBoard write the board set and read it back around the dialog.
 */
#include "dialogs/gui/message_keyword_dialogs.h"

#include <QListWidget>

#include "dialogs/gui/settings_dialog_fixture.h"
#include "settings/core/profile.h"
#include "support/gui/gallery.h"

namespace zv::test {
namespace {

using gui::KeywordListDialog;
using gui::MessageSetKind;

// Ids of the board pair.
constexpr int kList = 10045, kAdd = 10043, kChange = 10042, kDelete = 10044;

class MessageKeywordDialogsTest : public SettingsDialogTest {
 protected:
  // Board entries in the keyword file as given (Shift-JIS lines "No.,
  // title, keyword, file, mode"), with the count.
  void StoreBoard(const std::vector<std::string>& lines) {
    std::string file = "[Message]\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Entries are numbered from 1: a first line "9,b,k,F.ADD,ADD" becomes SEQ1=9, TTL1=b,
      // KEY1=k, FIL1=F.ADD and FLG1=ADD. A line needs all five fields, since f is indexed up to 4.
      const auto f = SplitEntryLine(lines[i], 5);
      const std::string n = std::to_string(i + 1);
      file += "SEQ" + n + "=" + f[0] + "\r\nTTL" + n + "=" + f[1] + "\r\nKEY" +
              n + "=" + f[2] + "\r\nFIL" + n + "=" + f[3] + "\r\nFLG" + n +
              "=" + f[4] + "\r\n";
    }
    dir.Write("ZVWORD.INI", file);
    // The dialog opens with the count in settings, while StoredBoard() goes by the one in the
    // settings file, so both are set to the number of lines.
    settings.board_count = std::to_string(lines.size());
    WriteProfileString(settings.settings_file, "Count", "Msg",
                       settings.board_count);
  }
  std::vector<std::string> StoredBoard() {
    std::vector<std::string> out;
    // Goes by the stored count and not by the keys in the keyword file, so an entry beyond the
    // count goes unseen. A missing entry shows as "-", and a missing count makes std::stoi throw.
    const int n = std::stoi(MsgCount());
    for (int i = 1; i <= n; ++i)
      out.push_back(ReadBoardEntry(settings.keyword_file, i).value_or("-"));
    return out;
  }
  std::string MsgCount() {
    return ReadProfileString(settings.settings_file, "Count", "Msg", "<none>",
                             8);
  }
  static QListWidget* List(const KeywordListDialog& d, int id = kList) {
    return d.ControlAs<QListWidget>(id);
  }
  // The text comes back as UTF-8, while StoredBoard() returns the bytes of the file. That is why
  // the same line is compared plain here and through Sjis() there.
  static std::vector<std::string> Shown(const KeywordListDialog& d,
                                        int id = kList) {
    std::vector<std::string> out;
    for (int i = 0; i < List(d, id)->count(); ++i)
      out.push_back(List(d, id)->item(i)->text().toStdString());
    return out;
  }
  static bool Enabled(const KeywordListDialog& d, int id) {
    return d.Control(id)->isEnabled();
  }
};

using Lines = std::vector<std::string>;

TEST_F(MessageKeywordDialogsTest, AddingToAnEmptySetWithTheDefaults) {
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ("SETMSGKEY", d.objectName().toStdString());
  EXPECT_EQ(0, List(d)->count());
  EXPECT_FALSE(Enabled(d, kChange));
  EXPECT_FALSE(Enabled(d, kDelete));
  EXPECT_TRUE(Enabled(d, kAdd));

  // The click on kAdd below blocks while the detail dialog is open, so these checks run inside
  // that click. The list gets its new line only after button 1 has closed the detail.
  WhenModal("SETMSGDTL", [](QDialog* detail) {
    auto text = [&](int id) {
      return gui::FindControlAs<QLineEdit>(detail, id)->text().toStdString();
    };
    EXPECT_EQ("0000", text(10077));
    EXPECT_EQ("ボードＭＳＧタイトル", text(10051));
    EXPECT_EQ("ボードＭＳＧキーワード", text(10032));
    EXPECT_EQ("MSG0yymm.ADD", text(10033));
    EXPECT_TRUE(
        gui::FindControlAs<QAbstractButton>(detail, 10034)->isChecked());
    EXPECT_EQ(20014, gui::HelpContextOf(detail));
    ClickIn(detail, 1);
  });
  Click(d, kAdd);
  EXPECT_EQ(Lines{"0000,ボードＭＳＧタイトル,ボードＭＳＧキーワード,"
                  "MSG0yymm.ADD,ADD"},
            Shown(d));
  EXPECT_EQ(0, List(d)->currentRow());
  EXPECT_TRUE(Enabled(d, kChange));
  EXPECT_TRUE(Enabled(d, kDelete));
  EXPECT_EQ("0", settings.board_count);  // nothing stored yet
  EXPECT_FALSE(dir.Exists("ZVWORD.INI"));

  Click(d, 1);
  EXPECT_EQ(1, d.result());
  EXPECT_EQ("1", settings.board_count);
  EXPECT_EQ("1", MsgCount());
  EXPECT_EQ(Lines{"0000," + Sjis("ボードＭＳＧタイトル") + "," +
                  Sjis("ボードＭＳＧキーワード") + ",MSG0yymm.ADD,ADD"},
            StoredBoard());
}

// The No. is compared as text, byte by byte, so the order is 0009, 0010, 10, 9 and not the order
// of the values. OK renumbers the entries to match the list: "9,b,k,F.ADD,ADD" goes from entry 1
// to entry 4.
TEST_F(MessageKeywordDialogsTest, ListsInByteOrderAndStoresInListOrder) {
  StoreBoard({"9,b,k,F.ADD,ADD", "0010,a,k,F.ADD,NEW", "10,c,k,F.ADD,ADD",
              "0009,d,k,F.ADD,ADD"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  const Lines sorted = {"0009,d,k,F.ADD,ADD", "0010,a,k,F.ADD,NEW",
                        "10,c,k,F.ADD,ADD", "9,b,k,F.ADD,ADD"};
  EXPECT_EQ(sorted, Shown(d));
  EXPECT_EQ(0, List(d)->currentRow());
  Click(d, 1);
  EXPECT_EQ(sorted, StoredBoard());
}

TEST_F(MessageKeywordDialogsTest, ListShowsFileNamesInTheirOwnEncoding) {
  // Titles and keywords are Shift-JIS, the accumulation file a UTF-8
  // file name.
  StoreBoard({"1," + Sjis("雑談") + "," + Sjis("釣り") + ",受信yymm.ADD,NEW"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ(Lines{"1,雑談,釣り,受信yymm.ADD,NEW"}, Shown(d));
  // Accepting the detail unchanged sends the line from the list into the fields and back, so a
  // mix-up of the two encodings would show in the list or in the stored bytes.
  WhenModal("SETMSGDTL", [](QDialog* detail) {
    EXPECT_EQ(
        "受信yymm.ADD",
        gui::FindControlAs<QLineEdit>(detail, 10033)->text().toStdString());
    ClickIn(detail, 1);
  });
  Click(d, kChange);
  EXPECT_EQ(Lines{"1,雑談,釣り,受信yymm.ADD,NEW"}, Shown(d));
  Click(d, 1);
  EXPECT_EQ(
      Lines{"1," + Sjis("雑談") + "," + Sjis("釣り") + ",受信yymm.ADD,NEW"},
      StoredBoard());
}

TEST_F(MessageKeywordDialogsTest, DeletingTheBottomAndAMiddleLine) {
  StoreBoard({"1,a,k,F,ADD", "2,b,k,F,ADD", "3,c,k,F,ADD", "4,d,k,F,ADD"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  // Row 3 is the last of four, so no line moves up into its place and the selection steps back to
  // row 2. When row 1 is removed afterwards, "3,c,k,F,ADD" moves up into it and the selection
  // stays at 1.
  List(d)->setCurrentRow(3);
  Click(d, kDelete);
  EXPECT_EQ(2, List(d)->currentRow());  // the new bottom line
  EXPECT_EQ("3,c,k,F,ADD", d.model().current_line());
  List(d)->setCurrentRow(1);
  Click(d, kDelete);
  EXPECT_EQ(1, List(d)->currentRow());  // now the following line
  EXPECT_EQ((Lines{"1,a,k,F,ADD", "3,c,k,F,ADD"}), Shown(d));
  Click(d, 1);
  EXPECT_EQ((Lines{"1,a,k,F,ADD", "3,c,k,F,ADD"}), StoredBoard());
  EXPECT_EQ("2", settings.board_count);
  // No keys of removed entries stay behind.
  EXPECT_EQ("<none>", ReadProfileString(settings.keyword_file, "Message",
                                        "SEQ3", "<none>", 8));
}

// An empty set can be stored like any other: the count becomes "0" and the section loses its keys,
// so no old entry is left for a later count to reach.
TEST_F(MessageKeywordDialogsTest, DeletingTheOnlyLineStoresCountZero) {
  StoreBoard({"1,a,k,F,ADD"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  Click(d, kDelete);
  EXPECT_EQ(0, List(d)->count());
  EXPECT_FALSE(Enabled(d, kChange));
  EXPECT_FALSE(Enabled(d, kDelete));
  EXPECT_TRUE(Enabled(d, kAdd));
  Click(d, 1);
  EXPECT_EQ("0", settings.board_count);
  EXPECT_EQ("0", MsgCount());
  EXPECT_TRUE(ProfileBatch(settings.keyword_file).Keys("Message").empty());
}

// "削除" pressed from the keyboard greys itself; the focus must not pass
// on to "ﾍﾙﾌﾟ", where the next Enter would open help instead of "設定".
TEST_F(MessageKeywordDialogsTest, DeletingTheOnlyLineLeavesEnterOnSet) {
  StoreBoard({"1,a,k,F,ADD"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  // focusWidget() reports a widget of the active window, so the dialog is made active and pending
  // events are run before the focus is set.
  QApplication::setActiveWindow(&d);
  QApplication::processEvents();
  ASSERT_TRUE(d.isActiveWindow());
  d.Control(kDelete)->setFocus();
  ASSERT_EQ(d.Control(kDelete), QApplication::focusWidget());
  Click(d, kDelete);
  EXPECT_EQ(List(d), QApplication::focusWidget());
  // The list does not consume Enter, so the event goes up to the dialog, which presses its default
  // button.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &enter);
  EXPECT_TRUE(help.empty());
  EXPECT_EQ(QDialog::Accepted, d.result());
  EXPECT_EQ("0", MsgCount());
}

// The new No. 0009 sorts behind 0003, so the line goes from row 0 to row 2 and the selection goes
// with it. The count stays at 3, because a change replaces the old line and does not add a second
// one.
TEST_F(MessageKeywordDialogsTest, AChangedNoMovesItsLineAndTheSelection) {
  StoreBoard({"0001,a,k,F,ADD", "0002,b,k,F,ADD", "0003,c,k,F,ADD"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  WhenModal("SETMSGDTL", [](QDialog* detail) {
    EXPECT_EQ(
        "0001",
        gui::FindControlAs<QLineEdit>(detail, 10077)->text().toStdString());
    gui::FindControlAs<QLineEdit>(detail, 10077)->setText("0009");
    ClickIn(detail, 10035);  // 新規格納
    ClickIn(detail, 1);
  });
  // A double-click acts as "変更".
  Q_EMIT List(d)->itemDoubleClicked(List(d)->item(0));
  EXPECT_EQ((Lines{"0002,b,k,F,ADD", "0003,c,k,F,ADD", "0009,a,k,F,NEW"}),
            Shown(d));
  EXPECT_EQ(2, List(d)->currentRow());
  EXPECT_EQ(3u, d.model().count());
}

TEST_F(MessageKeywordDialogsTest, CancelAfterAddsAndDeletesLeavesTheFiles) {
  StoreBoard({"1,a,k,F,ADD", "2,b,k,F,ADD"});
  // Whole files are compared later, so even a rewrite of the same entries in another form would be
  // noticed.
  const std::string words = dir.Read("ZVWORD.INI");
  const std::string ini = dir.Read("ZVFILE.INI");
  {
    KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
    ASSERT_TRUE(d.Prepare());
    Click(d, kDelete);
    WhenModal("SETMSGDTL", [](QDialog* detail) { ClickIn(detail, 1); });
    Click(d, kAdd);
    WhenModal("SETMSGDTL", [](QDialog* detail) { ClickIn(detail, 1); });
    Click(d, kAdd);
    EXPECT_EQ(3u, d.model().count());
    Click(d, 2);
    EXPECT_EQ(2, d.result());
  }
  EXPECT_EQ(words, dir.Read("ZVWORD.INI"));
  EXPECT_EQ(ini, dir.Read("ZVFILE.INI"));
  EXPECT_EQ("2", settings.board_count);
  KeywordListDialog again(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(again.Prepare());
  EXPECT_EQ((Lines{"1,a,k,F,ADD", "2,b,k,F,ADD"}), Shown(again));
}

TEST_F(MessageKeywordDialogsTest, CancelInTheDetailDialogKeepsTheList) {
  StoreBoard({"1,a,k,F,ADD"});
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  // The edit gives Cancel something to throw away; without it an unchanged list would prove
  // nothing.
  WhenModal("SETMSGDTL", [](QDialog* detail) {
    gui::FindControlAs<QLineEdit>(detail, 10051)->setText("changed");
    ClickIn(detail, 2);
  });
  Click(d, kChange);
  EXPECT_EQ(Lines{"1,a,k,F,ADD"}, Shown(d));
}

TEST_F(MessageKeywordDialogsTest, ACountBeyondTheFileListsWhatIsThere) {
  StoreBoard({"1,a,k,F,ADD", "2,b,k,F,ADD"});
  // Only the count in memory is raised; the keyword file holds two entries and the settings file
  // still says "2". The list takes the entries it finds, and OK brings settings.board_count down
  // to their number.
  settings.board_count = "5";
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ(2, List(d)->count());
  EXPECT_EQ(2u, d.model().count());
  Click(d, 1);
  EXPECT_EQ("2", settings.board_count);
  EXPECT_EQ("2", MsgCount());
}

TEST_F(MessageKeywordDialogsTest, TypedNoTakesFourDigitsAndAtMost7Bytes) {
  for (const MessageSetKind* kind :
       {&gui::BoardSetKind(), &gui::OtherSetKind()}) {
    // The detail dialog also runs without a list dialog, here on an empty model. Both kinds are
    // tried, as their forms have different control ids.
    KeywordListModel model({});
    gui::KeywordDetailDialog d(*kind, model, false, nullptr);
    ASSERT_TRUE(d.Prepare());
    d.show();
    const int no = kind->form.seq;
    TypeKeys(d, no, "0001");
    EXPECT_EQ("0001", Text(d, no).toStdString());
    TypeKeys(d, no, "12345678");
    EXPECT_EQ("1234567", Text(d, no).toStdString());
    // Three of these make 6 bytes. The fourth would make 8, over the limit of 7, and is left out
    // whole instead of being cut in half.
    TypeKeys(d, no, QString::fromUtf8("一二三四"));  // 2 bytes each
    EXPECT_EQ("一二三", Text(d, no).toStdString());
    // The keyword field scrolls: it takes its 127 Shift-JIS bytes.
    TypeKeys(d, kind->form.keyword, QString(200, QChar(0x3042)));
    // 63 characters make 126 bytes; a 64th would make 128, one over the limit.
    EXPECT_EQ(Text(d, kind->form.keyword).size(), 63);
  }
}

TEST_F(MessageKeywordDialogsTest, RefusedDetailInputKeepsTheDetailOpen) {
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  WhenModal("SETMSGDTL", [this](QDialog* detail) {
    // The steps put one fault at a time into the form: "*1" in the No., then a comma in the
    // keyword, then a "/" in the file name. The field refused last is mended first, or the next
    // box could still come from it.
    gui::FindControlAs<QLineEdit>(detail, 10077)->setText("*1");
    ClickIn(detail, 1);
    EXPECT_EQ("先頭に＊は使えません", LastBox());
    EXPECT_TRUE(detail->isVisible());
    gui::FindControlAs<QLineEdit>(detail, 10077)->setText("1");
    gui::FindControlAs<QLineEdit>(detail, 10032)->setText("a,b");
    ClickIn(detail, 1);
    EXPECT_NE(std::string::npos, LastBox().find("カンマ"));
    EXPECT_TRUE(detail->isVisible());
    gui::FindControlAs<QLineEdit>(detail, 10032)->setText("KEY");
    gui::FindControlAs<QLineEdit>(detail, 10033)->setText("../MSG.ADD");
    ClickIn(detail, 1);
    EXPECT_EQ("ファイル名に / は使えません", LastBox());
    EXPECT_TRUE(detail->isVisible());
    ClickIn(detail, 2);
  });
  Click(d, kAdd);
  EXPECT_EQ(0, List(d)->count());
  EXPECT_EQ(3u, boxes.size());
}

TEST_F(MessageKeywordDialogsTest, AFullSetRefusesOneMore) {
  std::string file = "[Message]\r\n";
  for (int i = 1; i <= 999; ++i) {
    const std::string n = std::to_string(i);
    file += "SEQ" + n + "=" + n + "\r\nTTL" + n + "=t\r\nKEY" + n +
            "=k\r\nFIL" + n + "=F\r\nFLG" + n + "=ADD\r\n";
  }
  dir.Write("ZVWORD.INI", file);
  settings.board_count = "999";
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  ASSERT_EQ(999, List(d)->count());
  // No handler is set for a detail dialog, because a full set has to be refused at the click,
  // before one opens.
  Click(d, kAdd);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("これ以上登録できません", boxes[0].text);
  EXPECT_EQ("入力エラー", boxes[0].caption);
  EXPECT_EQ(999, List(d)->count());
}

TEST_F(MessageKeywordDialogsTest, AFailedStoreKeepsTheCountAndTheList) {
  StoreBoard({"1,a,k,F,ADD"});
  // The path is changed after StoreBoard, so the keyword file can be written but the count cannot.
  // Deleting the only line makes a half-finished store visible, as entry 1 would then be gone.
  settings.settings_file = dir.File("missing/ZVFILE.INI");
  KeywordListDialog d(gui::BoardSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  Click(d, kDelete);
  Click(d, 1);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("設定エラー", boxes[0].caption);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ("1", settings.board_count);
  // The keyword file still holds the set the count names.
  EXPECT_EQ("1,a,k,F,ADD",
            ReadBoardEntry(settings.keyword_file, 1).value_or("-"));
}

TEST_F(MessageKeywordDialogsTest, TheOtherSetHasItsOwnIdsDefaultsAndFiles) {
  KeywordListDialog d(gui::OtherSetKind(), settings, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ("SETOTHKEY", d.objectName().toStdString());
  EXPECT_EQ(20013, gui::HelpContextOf(&d));
  EXPECT_FALSE(Enabled(d, 10048));
  WhenModal("SETOTHDTL", [this](QDialog* detail) {
    auto edit = [&](int id) {
      return gui::FindControlAs<QLineEdit>(detail, id);
    };
    EXPECT_EQ("任意抽出ＭＳＧタイトル", edit(10052)->text().toStdString());
    EXPECT_EQ("任意抽出ＭＳＧキーワード", edit(10053)->text().toStdString());
    EXPECT_EQ("OTH0yymm.ADD", edit(10054)->text().toStdString());
    EXPECT_EQ("ZV3",
              gui::FindControlAs<gui::GraphicButton>(detail, 109)->icon_name());
    // The other set is read by its title: a "*" there is refused.
    edit(10052)->setText("*t");
    ClickIn(detail, 1);
    EXPECT_EQ("先頭に＊は使えません", LastBox());
    edit(10052)->setText(QString::fromUtf8("雑談"));
    edit(10078)->setText("*1");  // a "*" No. is fine here
    // In this pair 10050 is the help button of the detail dialog and of the list dialog alike, so
    // this click and the later one on the list give the two 15s.
    ClickIn(detail, 10050);
    ClickIn(detail, 1);
  });
  Click(d, 10047);
  Click(d, 10050);
  EXPECT_EQ((std::vector<int>{15, 15}), help);
  Click(d, 1);
  EXPECT_EQ("1", settings.other_count);
  EXPECT_EQ("1",
            ReadProfileString(settings.settings_file, "Count", "Oth", "", 8));
  // The typed No. and title are stored together with the default keyword, file and mode, which
  // were not touched.
  EXPECT_EQ("*1," + Sjis("雑談") + "," + Sjis("任意抽出ＭＳＧキーワード") +
                ",OTH0yymm.ADD,ADD",
            ReadOtherEntry(settings.keyword_file, 1).value_or("-"));
  EXPECT_EQ("0", MsgCount());  // the board set is untouched
}

TEST_F(MessageKeywordDialogsTest, HelpContextsAndFishButtonsOfBothPairs) {
  struct Case {
    const MessageSetKind& kind;
    int list_context, detail_context;
    const char *icon, *fish;
  } cases[] = {
      {gui::BoardSetKind(), 20012, 20014, "ZV7", "IWANA"},
      {gui::OtherSetKind(), 20013, 20015, "ZV3", "YAMAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fish);
    // Without this the second kind would still find the two entries of the first. One 15 comes
    // from the list dialog, the other from the detail.
    help.clear();
    KeywordListDialog list(c.kind, settings, nullptr);
    ASSERT_TRUE(list.Prepare());
    EXPECT_EQ(c.list_context, gui::HelpContextOf(&list));
    Click(list, c.kind.help);
    KeywordListModel model({});
    gui::KeywordDetailDialog d(c.kind, model, false, nullptr);
    ASSERT_TRUE(d.Prepare());
    EXPECT_EQ(c.detail_context, gui::HelpContextOf(&d));
    Click(d, c.kind.detail_help);
    EXPECT_EQ((std::vector<int>{15, 15}), help);
    ExpectFishDialog(d, 109, c.icon, c.fish);
  }
}

// The return value is the result of the dialog, 2 after Cancel and 1 after OK. OK on an empty set
// is accepted and leaves the count at "0".
TEST_F(MessageKeywordDialogsTest, EntryPointsRunOnTheCallersSettings) {
  WhenModal("SETMSGKEY", [](QDialog* d) { ClickIn(d, 2); });
  EXPECT_EQ(2, gui::OpenBoardKeywordDialog(nullptr, settings));
  WhenModal("SETOTHKEY", [](QDialog* d) { ClickIn(d, 1); });
  EXPECT_EQ(1, gui::OpenOtherKeywordDialog(nullptr, settings));
  EXPECT_EQ("0", settings.other_count);
}

TEST_F(Gallery, MessageKeywordDialogs) {
  gui::InstallOwnerDrawnButtons();
  // This test does not run on the fixture above, so it makes its own folder and settings.
  // board_count has to cover the two entries written by hand for both to be listed.
  TempDir dir;
  Settings s;
  s.keyword_file = dir.File("ZVWORD.INI");
  s.settings_file = dir.File("ZVFILE.INI");
  dir.Write("ZVWORD.INI",
            "[Message]\r\nSEQ1=0001\r\nTTL1=" + Sjis("パソコン通信") +
                "\r\nKEY1=" + Sjis("ボード１") +
                "\r\nFIL1=MSG1yymm.ADD\r\nFLG1=ADD\r\n"
                "SEQ2=0002\r\nTTL2=" +
                Sjis("釣り情報") + "\r\nKEY2=" + Sjis("渓流") +
                "\r\nFIL2=MSG2yymm.ADD\r\nFLG2=NEW\r\n");
  s.board_count = "2";
  s.other_count = "0";
  KeywordListDialog board(gui::BoardSetKind(), s, nullptr);
  ASSERT_TRUE(board.Prepare());
  SaveGalleryShot(&board, "SETMSGKEY");
  KeywordListDialog other(gui::OtherSetKind(), s, nullptr);
  ASSERT_TRUE(other.Prepare());
  SaveGalleryShot(&other, "SETOTHKEY");

  // One empty model serves both detail dialogs; it is declared ahead of them and so outlives them.
  KeywordListModel model({});
  gui::KeywordDetailDialog board_detail(gui::BoardSetKind(), model, false,
                                        nullptr);
  ASSERT_TRUE(board_detail.Prepare());
  SaveGalleryShot(&board_detail, "SETMSGDTL");
  gui::KeywordDetailDialog other_detail(gui::OtherSetKind(), model, false,
                                        nullptr);
  ASSERT_TRUE(other_detail.Prepare());
  SaveGalleryShot(&other_detail, "SETOTHDTL");
}

}  // namespace
}  // namespace zv::test
