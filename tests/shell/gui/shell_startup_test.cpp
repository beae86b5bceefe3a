// Start-up and exit of the desktop program: a first run whose settings
// file cannot be written is told; the work files leave at exit.
#include <filesystem>

#include "extraction/core/scan_journal.h"
#include "shell_fixture.h"
#include "ui-support/gui/help.h"

namespace zv::test {
namespace {

// Starts up in dir as the program does; the boxes shown on the way.
std::vector<MessageBoxRequest> LoadStartupSettingsIn(Settings& settings,
                                                     const TempDir& dir,
                                                     const Clock& clock) {
  std::vector<MessageBoxRequest> shown;
  gui::SetMessageBoxHook([&](const MessageBoxRequest& r) {
    shown.push_back(r);
    return MessageAnswer::Ok;
  });
  ScopedCurrentDir cwd(dir.path());
  gui::LoadStartupSettings(settings, clock, dir.path());
  gui::SetMessageBoxHook({});
  return shown;
}

TEST_F(ShellTest, FirstRunThatCannotWriteItsSettingsSaysSo) {
  // A directory in the settings file's place: it can be neither read
  // nor replaced.
  std::filesystem::create_directory(dir.File("ZVFILE.INI"));
  const std::vector<MessageBoxRequest> shown =
      LoadStartupSettingsIn(settings, dir, clock);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "設定エラー");
  EXPECT_EQ(shown[0].appended, dir.File("ZVFILE.INI"));
  // The program goes on with the first-run values.
  EXPECT_EQ(settings.log_template, "KZyymmdd.LOG");
  EXPECT_EQ(settings.start_directory, dir.path());
}

TEST_F(ShellTest, FirstRunWritesItsSettingsWithoutABox) {
  const std::vector<MessageBoxRequest> shown =
      LoadStartupSettingsIn(settings, dir, clock);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(dir.Exists("ZVFILE.INI"));
  EXPECT_FALSE(settings.capture_log_present);
}

TEST_F(ShellTest, InterruptedRunIsPutBackAtStartUp) {
  WriteSettings();  // one other entry, OTH0yymm.ADD
  dir.Write("OTH09506.ADD", "whole\r\n#12 cut");
  {
    ScanJournal killed;  // left behind, as by a killed scan
    ASSERT_TRUE(
        killed.Begin(dir.path(), dir.File("OTH09506.ADD"), 7, "06/12/95"));
  }
  const std::vector<MessageBoxRequest> shown =
      LoadStartupSettingsIn(settings, dir, clock);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "中断された抽出処理の書き込みを元に戻しました ");
  EXPECT_EQ(shown[0].appended, dir.File("OTH09506.ADD"));
  EXPECT_EQ(shown[0].icon, MessageIcon::Information);
  EXPECT_EQ(dir.Read("OTH09506.ADD"), "whole\r\n");
  EXPECT_FALSE(dir.Exists("SCAN.JNL"));
}

TEST_F(ShellTest, WorkFilesLeaveAtExitAndOthersStay) {
  Start(true);
  for (const char* name : {"MAIL.IDX", "MSG.IDX", "OTH.IDX", "DISPLAY.TMP"})
    dir.Write(name, "x\r\n");
  shell.reset();
  gui::RemoveWorkFilesAtExit(settings);
  for (const char* name : {"MAIL.IDX", "MSG.IDX", "OTH.IDX", "DISPLAY.TMP"})
    EXPECT_FALSE(dir.Exists(name)) << name;
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
  EXPECT_TRUE(dir.Exists("ZVFILE.INI"));
  // Missing files at exit cause no box.
  boxes.clear();
  gui::RemoveWorkFilesAtExit(settings);
  EXPECT_TRUE(boxes.empty());
}

// Installed under a prefix other than the configured one (the default
// layout bin/ and share/zorvik/), the program still finds its help.
TEST_F(ShellTest, InstalledProgramFindsItsHelpUnderAnyPrefix) {
  namespace fs = std::filesystem;
  const std::string installed = dir.File("share/zorvik/help");
  fs::create_directories(installed);
  fs::create_directories(dir.File("bin"));
  dir.Write("share/zorvik/help/contents.html", "<html></html>");
  gui::SetHelpDocumentDir({});
  gui::FindInstalledHelp(QString::fromStdString(dir.File("bin")));
  EXPECT_EQ(gui::HelpDocumentDir(), QString::fromStdString(installed));

  // A document beside the program is kept first.
  gui::SetHelpDocumentDir({});
  fs::create_directories(dir.File("bin/help"));
  dir.Write("bin/help/contents.html", "<html></html>");
  gui::FindInstalledHelp(QString::fromStdString(dir.File("bin")));
  EXPECT_NE(gui::HelpDocumentDir(), QString::fromStdString(installed));
  gui::SetHelpDocumentDir({});
}

}  // namespace
}  // namespace zv::test
