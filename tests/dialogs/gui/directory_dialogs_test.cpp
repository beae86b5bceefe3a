/*
 * Drives the default log dialog and the directory dialog that serves several kinds of directory. A
 * test prepares a dialog on the fixture's settings, types or browses, and clicks button 1 to store
 * or 2 to cancel. It then looks at the caller's settings, the keys in the settings file and the
 * fields passed to the ui, which have to agree. Browsing takes its results from file_answers and
 * records each request in file_requests. A refused text or a failed write leaves the dialog open
 * and the settings as they were.
 */
#include "dialogs/gui/directory_dialogs.h"

#include <filesystem>

#include "dialogs/gui/settings_dialog_fixture.h"
#include "settings/core/profile.h"
#include "support/gui/gallery.h"

namespace zv::test {
namespace {

using gui::DefaultLogDialog;
using gui::DirectoryDialog;

class DirectoryDialogsTest : public SettingsDialogTest {
 protected:
  std::string Key(const char* section, const char* key) {
    return ReadProfileString(settings.settings_file, section, key, "<none>",
                             256);
  }
};

TEST_F(DirectoryDialogsTest, DefaultLogDialogOpensWithTheSettings) {
  settings.log_directory = "/var/log/bbs";
  settings.after_run = "2";
  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ("SETDEFLOG", d.objectName().toStdString());
  EXPECT_EQ("/var/log/bbs", Text(d, 10018).toStdString());
  EXPECT_EQ("KZyymmdd.LOG", Text(d, 10019).toStdString());
  EXPECT_EQ("KZyymmdd.***", Text(d, 10021).toStdString());
  EXPECT_FALSE(Checked(d, 10082));
  // The flags "1", "2" and "3" belong to the radios 10082, 10083 and 10084 in that order.
  EXPECT_TRUE(Checked(d, 10083));
  EXPECT_FALSE(Checked(d, 10084));
  EXPECT_EQ(20008, gui::HelpContextOf(&d));
  EXPECT_EQ("ZV6", d.ControlAs<gui::GraphicButton>(108)->icon_name());
}

TEST_F(DirectoryDialogsTest, DefaultLogSetWritesTheKeysAndSelectsTheLog) {
  const std::string logs = dir.File("logs");
  std::filesystem::create_directory(logs);
  // The name that "LGyymmdd.TXT" gives for the date 06/12/95. The file has to exist for
  // capture_log_present to become true below.
  dir.Write("logs/LG950612.TXT", "x");
  settings.capture_log = "/elsewhere/CHOSEN.LOG";  // chosen with 10057

  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  Type(d, 10018, QString::fromStdString(logs));
  Type(d, 10019, "LGyymmdd.TXT");
  Type(d, 10021, "LGmmdd.BAK");
  Click(d, 10084);
  Click(d, 1);
  EXPECT_EQ(1, d.result());

  EXPECT_EQ(logs, Key("DefLog", "Path"));
  EXPECT_EQ("LGyymmdd.TXT", Key("DefLog", "File"));
  EXPECT_EQ("LGmmdd.BAK", Key("DefLog", "Back"));
  EXPECT_EQ("3", Key("DefLog", "Flag"));
  // Path, File, Back and Flag keep their order in the file.
  const std::string file = dir.Read("ZVFILE.INI");
  EXPECT_LT(file.find("Path="), file.find("File="));
  EXPECT_LT(file.find("File="), file.find("Back="));
  EXPECT_LT(file.find("Back="), file.find("Flag="));

  EXPECT_EQ(logs, settings.log_directory);
  EXPECT_EQ("3", settings.after_run);
  EXPECT_EQ(logs + "/LG950612.TXT", settings.capture_log);
  EXPECT_TRUE(settings.capture_log_present);
  EXPECT_EQ(settings.capture_log, ui.fields[InfoField::CaptureLog]);
  // Stops the test before back() is called on an empty list, which would be undefined. The last
  // entry is the state the log commands are left in.
  ASSERT_FALSE(ui.log_commands.empty());
  EXPECT_TRUE(ui.log_commands.back());
}

TEST_F(DirectoryDialogsTest, ANewLogThatIsMissingDisablesTheLogCommands) {
  // Starts as true, so that the false below can only come from the dialog.
  settings.capture_log_present = true;
  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  Type(d, 10019, "NONE.LOG");
  Click(d, 1);
  EXPECT_FALSE(settings.capture_log_present);
  ASSERT_FALSE(ui.log_commands.empty());
  EXPECT_FALSE(ui.log_commands.back());
}

TEST_F(DirectoryDialogsTest, UnknownAfterRunHandlingIsWrittenBackUnchanged) {
  // A flag that belongs to no radio. With none checked, the dialog has to keep the old text and
  // store that, rather than fall back to one of the three choices.
  settings.after_run = "7";
  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  for (int id : {10082, 10083, 10084}) EXPECT_FALSE(Checked(d, id)) << id;
  Click(d, 1);
  EXPECT_EQ("7", Key("DefLog", "Flag"));
  EXPECT_EQ("7", settings.after_run);
}

TEST_F(DirectoryDialogsTest, CancelAfterARadioClickChangesNothing) {
  const std::string before = dir.Read("ZVFILE.INI");
  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  // A click on a radio is only a choice within the dialog; settings.after_run follows when button
  // 1 is clicked, not before.
  Click(d, 10083);
  Type(d, 10018, "/nowhere");
  Click(d, 2);
  EXPECT_EQ(2, d.result());
  EXPECT_EQ("1", settings.after_run);
  EXPECT_EQ(dir.path(), settings.log_directory);
  // Compares the bytes of the file, so even a rewrite with equal values but another layout would
  // fail.
  EXPECT_EQ(before, dir.Read("ZVFILE.INI"));
  EXPECT_TRUE(ui.fields.empty());
}

TEST_F(DirectoryDialogsTest, DefaultsGiveTheStartupDirectoryAndTemplates) {
  settings.log_directory = "/x";
  // Unlike both the default and the fixture's own template, so the text found after the click must
  // have come from the defaults button.
  settings.backup_template = "OTHER.BAK";
  settings.after_run = "2";
  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  Click(d, 10016);
  EXPECT_EQ(dir.path(), Text(d, 10018).toStdString());
  EXPECT_EQ("KZyymmdd.LOG", Text(d, 10019).toStdString());
  EXPECT_EQ("KZmmddhh.Bff", Text(d, 10021).toStdString());
  EXPECT_TRUE(Checked(d, 10083));  // radios stay
}

TEST_F(DirectoryDialogsTest, BrowseTakesTheChosenFilesDirectory) {
  DefaultLogDialog d(settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  // One answer for each browse, taken in this order; the empty one stands for a cancelled choice
  // and is used by the second dialog.
  file_answers = {dir.File("sub/NODOT"), "/KZ950612.LOG", ""};
  Click(d, 10015);
  ASSERT_EQ(1u, file_requests.size());
  // r refers into file_requests and is read before the next browse adds an entry, which could move
  // the elements.
  const gui::OpenFileRequest& r = file_requests[0];
  EXPECT_EQ("ログ・ディレクトリ参照設定", r.title.toStdString());
  EXPECT_EQ(QStringList{"All Files (*.*)"}, r.filters);
  EXPECT_EQ(dir.path(), r.start_dir.toStdString());
  EXPECT_TRUE(r.must_exist);
  // Neither "sub" nor the file in it was created here: the directory is cut from the text of the
  // answer, and a name without a dot is still taken as a file name.
  EXPECT_EQ(dir.File("sub"), Text(d, 10018).toStdString());
  EXPECT_EQ("KZyymmdd.LOG", Text(d, 10019).toStdString());  // untouched

  // A file at the root gives the empty text, which joins to "/NAME".
  Click(d, 10015);
  EXPECT_EQ("", Text(d, 10018).toStdString());
  Click(d, 1);
  EXPECT_EQ("", settings.log_directory);
  EXPECT_EQ("/KZ950612.LOG", settings.capture_log);

  // Cancelling the browse leaves the field.
  DefaultLogDialog again(settings, ui, nullptr);
  ASSERT_TRUE(again.Prepare());
  Type(again, 10018, "/kept");
  Click(again, 10015);
  EXPECT_EQ("/kept", Text(again, 10018).toStdString());
}

TEST_F(DirectoryDialogsTest, RefusesADirectoryTheSettingsFileCannotKeep) {
  const std::string before = dir.Read("ZVFILE.INI");
  struct Case {
    std::string directory;
    const char* message;
  } cases[] = {
      {"*logs", "先頭に＊は使えません"},
      // A browsed directory longer than any path the system takes.
      {"/" + std::string(kMaxDirectory, 'd'), "入力が長すぎます"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    DirectoryDialog d(gui::WorkDirKind(), settings, ui, nullptr);
    ASSERT_TRUE(d.Prepare());
    d.show();
    // The bad text comes in by browsing, which takes the file name off again: "*logs/F.TXT" puts
    // "*logs" into the field. It is judged only when button 1 is clicked.
    file_answers = {c.directory + "/F.TXT"};
    Click(d, 10027);
    Click(d, 1);
    ASSERT_EQ(1u, boxes.size()) << c.directory;
    EXPECT_EQ(c.message, boxes[0].text);
    EXPECT_EQ("入力エラー", boxes[0].caption);
    EXPECT_TRUE(d.isVisible());
  }
  EXPECT_EQ(dir.path(), settings.work_directory);
  EXPECT_EQ(before, dir.Read("ZVFILE.INI"));
}

TEST_F(DirectoryDialogsTest, DirectoryFieldTakesAPathOfToday) {
  // Far over the 47 bytes of the old design, counted in UTF-8 bytes as
  // the file system holds it: typed whole, stored whole, read back.
  DirectoryDialog d(gui::AccumulationDirKind(), settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  QLineEdit* edit = d.ControlAs<QLineEdit>(10025);
  const QString deep =
      QStringLiteral("/home/hanako/") + QString(70, QChar(0x3042));
  edit->clear();
  // insert() works like typing and obeys the field's maximum length, so a limit too small for the
  // path would cut it and fail the next check.
  edit->insert(deep);
  EXPECT_EQ(deep, edit->text());
  Click(d, 1);
  const std::string bytes = deep.toStdString();
  // 13 ASCII bytes and 70 characters of three bytes each make 223 bytes, while the field counts
  // only 83 characters. The 223 bytes also stay below the size of 256 that Key() reads with.
  ASSERT_GT(bytes.size(), 200u);
  EXPECT_EQ(bytes, settings.accumulation_directory);
  EXPECT_EQ(bytes, Key("DefOld", "Path"));
}

TEST_F(DirectoryDialogsTest, AccumulationAndWorkDirectoriesAndTheirFields) {
  DirectoryDialog acc(gui::AccumulationDirKind(), settings, ui, nullptr);
  ASSERT_TRUE(acc.Prepare());
  EXPECT_EQ("SETDEFSMRY", acc.objectName().toStdString());
  EXPECT_EQ("ZV4", acc.ControlAs<gui::GraphicButton>(101)->icon_name());
  file_answers = {"/srv/acc/MAIL9506.ADD"};
  Click(acc, 10022);
  EXPECT_EQ("累積ディレクトリ参照設定",
            file_requests.back().title.toStdString());
  Click(acc, 1);
  EXPECT_EQ("/srv/acc", settings.accumulation_directory);
  EXPECT_EQ("/srv/acc", Key("DefOld", "Path"));
  EXPECT_EQ("/srv/acc", ui.fields[InfoField::AccumulationDir]);

  DirectoryDialog work(gui::WorkDirKind(), settings, ui, nullptr);
  ASSERT_TRUE(work.Prepare());
  EXPECT_EQ("SETDEFWORK", work.objectName().toStdString());
  EXPECT_EQ(20010, gui::HelpContextOf(&work));
  Type(work, 10026, "/tmp/w");
  Click(work, 10028);  // defaults: the start-up directory
  EXPECT_EQ(dir.path(), Text(work, 10026).toStdString());
  // The defaults button has replaced the first text, so it is typed again before it is stored.
  Type(work, 10026, "/tmp/w");
  Click(work, 1);
  EXPECT_EQ("/tmp/w", settings.work_directory);
  EXPECT_EQ("/tmp/w", Key("DefWok", "Path"));
  EXPECT_EQ(1u, ui.fields.size());  // no field for the work directory
  EXPECT_EQ(dir.path(), Key("DefLog", "Path"));  // other keys untouched

  Click(work, 10029);
  Click(acc, 10024);
  // The work dialog's button was clicked first, hence 13 before 12. Both dialogs still answer
  // their help buttons after they were closed with button 1.
  EXPECT_EQ((std::vector<int>{13, 12}), help);
}

TEST_F(DirectoryDialogsTest, HelpContextsAndFishButtons) {
  // A dialog has two help numbers: help_context is what its help button asks for, dialog_context
  // is attached to the dialog itself. icon is the picture on the graphic button and fish the
  // dialog that it opens.
  struct Case {
    const gui::DirectoryDialogKind& kind;
    int help_button, help_context, dialog_context, fish_button;
    const char *icon, *fish;
  } cases[] = {
      {gui::DefaultLogKind(), 10017, 11, 20008, 108, "ZV6", "BULCK"},
      {gui::AccumulationDirKind(), 10024, 12, 20009, 101, "ZV4", "AMAGO"},
      {gui::WorkDirKind(), 10029, 13, 20010, 101, "ZV5", "RAINBOW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fish);
    help.clear();
    // The default log kind, too, runs in the plain DirectoryDialog here, so its help and graphic
    // buttons must work without DefaultLogDialog.
    DirectoryDialog d(c.kind, settings, ui, nullptr);
    ASSERT_TRUE(d.Prepare());
    EXPECT_EQ(c.dialog_context, gui::HelpContextOf(&d));
    Click(d, c.help_button);
    EXPECT_EQ(std::vector<int>{c.help_context}, help);
    ExpectFishDialog(d, c.fish_button, c.icon, c.fish);
  }
}

TEST_F(DirectoryDialogsTest, AFailedWriteIsReportedAndChangesNothing) {
  // The directory "missing" does not exist, so the settings file cannot be created and the write
  // fails.
  settings.settings_file = dir.File("missing/ZVFILE.INI");
  DirectoryDialog d(gui::AccumulationDirKind(), settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  Type(d, 10025, "/srv/new");
  Click(d, 1);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("設定エラー", boxes[0].caption);
  EXPECT_NE(std::string::npos,
            boxes[0].text.find("設定ファイルに書き込めません"));
  // The path may stand in the message or in the text appended to it, so both are joined before the
  // search.
  EXPECT_NE(std::string::npos,
            (boxes[0].text + boxes[0].appended).find("missing/ZVFILE.INI"));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ("/srv/new", Text(d, 10025).toStdString());
  // The write comes before the change in memory: settings and ui may follow only once the file has
  // been stored, or they would disagree with it. The typed text stays in the field for another
  // try.
  EXPECT_EQ(dir.path(), settings.accumulation_directory);
  EXPECT_TRUE(ui.fields.empty());
}

TEST_F(DirectoryDialogsTest, EntryPointsRunOnTheCallersSettings) {
  // Each WhenModal comes before its entry point, which returns only after the dialog has been
  // closed and gives the id of the button clicked.
  WhenModal("SETDEFLOG", [](QDialog* d) { ClickIn(d, 2); });
  EXPECT_EQ(2, gui::OpenDefaultLogDialog(nullptr, settings, ui));
  WhenModal("SETDEFSMRY", [](QDialog* d) { ClickIn(d, 1); });
  EXPECT_EQ(1, gui::OpenAccumulationDirDialog(nullptr, settings, ui));
  // Storing without an edit still passes the directory to the ui.
  EXPECT_EQ(dir.path(), ui.fields[InfoField::AccumulationDir]);
  WhenModal("SETDEFWORK", [](QDialog* d) {
    gui::FindControlAs<QLineEdit>(d, 10026)->setText("/w");
    ClickIn(d, 1);
  });
  EXPECT_EQ(1, gui::OpenWorkDirDialog(nullptr, settings, ui));
  EXPECT_EQ("/w", settings.work_directory);
}

TEST_F(Gallery, DirectoryDialogs) {
  gui::InstallOwnerDrawnButtons();
  Settings s;
  // A fixed path instead of the temporary directory keeps the pictures the same from run to run.
  s.log_directory = s.accumulation_directory = s.work_directory =
      "/home/user/zorvik";
  s.log_template = "KZyymmdd.LOG";
  s.backup_template = "KZyymmdd.***";
  s.after_run = "1";
  RecordingUi ui;
  DefaultLogDialog log(s, ui, nullptr);
  ASSERT_TRUE(log.Prepare());
  SaveGalleryShot(&log, "SETDEFLOG");
  DirectoryDialog acc(gui::AccumulationDirKind(), s, ui, nullptr);
  ASSERT_TRUE(acc.Prepare());
  SaveGalleryShot(&acc, "SETDEFSMRY");
  DirectoryDialog work(gui::WorkDirKind(), s, ui, nullptr);
  ASSERT_TRUE(work.Prepare());
  SaveGalleryShot(&work, "SETDEFWORK");
}

}  // namespace
}  // namespace zv::test
