// The workspace the desktop program opens: asked for where there is
// none, made when the user agrees, remembered for the next start; and
// one desktop program per workspace.
#include <filesystem>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

#include "dialogs/gui/directory_dialogs.h"
#include "settings/core/profile.h"
#include "shell/gui/workspace_choice.h"
#include "shell_fixture.h"
#include "support/core/child_process.h"
#include "support/core/recording_ui.h"
#include "support/gui/gallery.h"
#include "support/gui/user_settings_dir.h"

namespace zv::test {
namespace {

// Whether another program could take the desktop lock of dir now.
bool DesktopLockFreeElsewhere(const std::string& dir) {
  return InChild([&dir] {
           WorkspaceLock lock;
           return lock.TryAcquireFile(WorkspaceLockPath(dir, kDesktopLockName))
                      ? 0
                      : 1;
         }) == 0;
}

class WorkspaceChoiceTest : public ShellTest {
 protected:
  void SetUp() override {
    gui::SetFileDialogHook([this](const gui::OpenFileRequest& r) {
      requests.push_back(r);
      if (folders.empty()) return std::string();
      std::string next = folders.front();
      folders.pop_front();
      return next;
    });
    gui::SetMessageBoxHook([this](const MessageBoxRequest& r) {
      shown.push_back(r);
      MessageAnswer a = MessageAnswer::Ok;
      if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
      }
      return a;
    });
  }
  void TearDown() override {
    gui::SetFileDialogHook({});
    gui::SetMessageBoxHook({});
  }

  std::string Sub(const std::string& name) {
    std::filesystem::create_directories(dir.File(name));
    return dir.File(name);
  }

  ScopedUserSettingsDir user_settings;
  std::vector<gui::OpenFileRequest> requests;
  std::deque<std::string> folders;  // the folders the dialog answers
  std::vector<MessageBoxRequest> shown;
  std::deque<MessageAnswer> answers;
};

TEST_F(WorkspaceChoiceTest, AFolderWithSettingsOpensWithoutAWord) {
  WriteSettings();
  ScopedCurrentDir cwd(Sub("elsewhere"));
  EXPECT_EQ(gui::ChooseWorkspace(dir.path()), dir.path());
  {
    ScopedCurrentDir here(dir.path());
    EXPECT_EQ(gui::ChooseWorkspace(""),
              std::filesystem::current_path().string());
  }
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(WorkspaceChoiceTest, StartedWhereNoneIsItAsksAndMakesOneThere) {
  const std::string home = Sub("home");
  const std::string chosen = Sub("home/パソコン通信");
  ScopedCurrentDir cwd(home);
  folders = {chosen};
  const auto opened = gui::ChooseWorkspace("");
  ASSERT_EQ(opened, chosen);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].folder);
  EXPECT_EQ(requests[0].title.toStdString(), "作業フォルダーの選択");
  EXPECT_EQ(requests[0].start_dir.toStdString(),
            std::filesystem::current_path().string());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "作業フォルダーの選択");
  EXPECT_EQ(shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(shown[0].appended, chosen);
  // Made as zorvik-cli init makes one: the log kept after a run.
  const std::string settings = dir.Read("home/パソコン通信/ZVFILE.INI");
  EXPECT_NE(settings.find("Flag=2\r\n"), std::string::npos);
  EXPECT_NE(settings.find("Path=" + chosen + "/archive\r\n"),
            std::string::npos);
  EXPECT_NE(settings.find("Mal=1\r\n"), std::string::npos);
  EXPECT_TRUE(dir.Exists("home/パソコン通信/ZVWORD.INI"));
  EXPECT_TRUE(std::filesystem::is_directory(chosen + "/work"));
  // Nothing was written where it was started.
  EXPECT_FALSE(dir.Exists("home/ZVFILE.INI"));
  EXPECT_FALSE(dir.Exists("home/ZVLOCK.LCK"));
}

TEST_F(WorkspaceChoiceTest, DeclinedOrCancelledItMakesNothing) {
  const std::string a = Sub("a");
  const std::string b = Sub("b");
  ScopedCurrentDir cwd(a);
  // "取消" in the question: the folder dialog again, at that folder;
  // cancelled there: no workspace.
  folders = {b};
  answers = {MessageAnswer::Cancel};
  EXPECT_EQ(gui::ChooseWorkspace(""), std::nullopt);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].start_dir.toStdString(), b);
  EXPECT_FALSE(dir.Exists("a/ZVFILE.INI"));
  EXPECT_FALSE(dir.Exists("b/ZVFILE.INI"));
  EXPECT_FALSE(dir.Exists("b/ZVLOCK.LCK"));
}

TEST_F(WorkspaceChoiceTest, TheLastWorkspaceIsOfferedNextTime) {
  const std::string last = Sub("last");
  WriteSettings();
  std::filesystem::copy_file(dir.File("ZVFILE.INI"), last + "/ZVFILE.INI");
  gui::RememberWorkspace(last);
  EXPECT_EQ(gui::RememberedWorkspace(), last);
  ScopedCurrentDir cwd(Sub("menu"));
  folders = {last};
  EXPECT_EQ(gui::ChooseWorkspace(""), last);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].start_dir.toStdString(), last);
  EXPECT_TRUE(shown.empty());  // a workspace: no question
  // A folder named on the command line is offered before it.
  folders = {last};
  requests.clear();
  EXPECT_EQ(gui::ChooseWorkspace(Sub("named")), last);
  EXPECT_EQ(requests[0].start_dir.toStdString(), dir.File("named"));
}

TEST_F(WorkspaceChoiceTest, OneDesktopProgramPerWorkspace) {
  WriteSettings();
  {
    // Another desktop program in this workspace: ordered by its lock.
    const OtherLockHolder other(dir.path(), kDesktopLockName);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(gui::LoadStartupSettings(settings, clock, dir.path()));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "この作業フォルダーではすでにZORVIKが実行中です");
  }
  shown.clear();
  ASSERT_TRUE(gui::LoadStartupSettings(settings, clock, dir.path()));
  EXPECT_TRUE(shown.empty());
  // Held while it runs: a second program finds it taken.
  EXPECT_FALSE(DesktopLockFreeElsewhere(dir.path()));
  gui::RemoveWorkFilesAtExit(settings);
  EXPECT_TRUE(DesktopLockFreeElsewhere(dir.path()));
}

TEST_F(WorkspaceChoiceTest, TwoWorkspacesNeverShareADisplayFile) {
  // Another workspace names this one's work directory, and its program
  // runs: the display file there is its own.
  WriteSettings();
  const std::string work = Sub("shared-work");
  ProfileBatch file(dir.File("ZVFILE.INI"));
  file.Set("DefWok", "Path", work);
  ASSERT_TRUE(file.Commit());
  const OtherLockHolder other(work, kDesktopLockName);
  ASSERT_TRUE(other.held());
  EXPECT_FALSE(gui::LoadStartupSettings(settings, clock, dir.path()));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "この作業ディレクトリはすでにほかのZORVIKが使用中です ");
  EXPECT_EQ(shown[0].appended, work);
  // It let go of its own workspace again.
  EXPECT_TRUE(DesktopLockFreeElsewhere(dir.path()));
}

TEST_F(WorkspaceChoiceTest, AWorkDirectoryAnotherDesktopUsesIsRefused) {
  WriteSettings();  // the work directory is the start-up directory
  ASSERT_TRUE(gui::LoadStartupSettings(settings, clock, dir.path()));
  const std::string taken = Sub("taken");
  const std::string free = Sub("free");
  const OtherLockHolder other(taken, kDesktopLockName);
  ASSERT_TRUE(other.held());
  const std::string before = dir.Read("ZVFILE.INI");
  RecordingUi ui;
  gui::DirectoryDialog d(gui::WorkDirKind(), settings, ui, nullptr);
  ASSERT_TRUE(d.Prepare());
  d.show();
  d.ControlAs<QLineEdit>(10026)->setText(QString::fromStdString(taken));
  d.ControlAs<QAbstractButton>(1)->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "この作業ディレクトリはすでにほかのZORVIKが使用中です ");
  EXPECT_EQ(shown[0].appended, taken);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(before, dir.Read("ZVFILE.INI"));
  // A free one is taken, and claimed; the start-up directory stays so.
  d.ControlAs<QLineEdit>(10026)->setText(QString::fromStdString(free));
  d.ControlAs<QAbstractButton>(1)->click();
  EXPECT_EQ(settings.work_directory, free);
  EXPECT_FALSE(DesktopLockFreeElsewhere(free));
  EXPECT_FALSE(DesktopLockFreeElsewhere(dir.path()));
  gui::RemoveWorkFilesAtExit(settings);
  EXPECT_TRUE(DesktopLockFreeElsewhere(free));
}

// Gallery pictures: Qt's folder dialog asking for the workspace, and the
// question before one is made. Written only under make gallery.
class GalleryWorkspace : public WorkspaceChoiceTest {};

TEST_F(GalleryWorkspace, FolderDialogAndQuestion) {
  if (qEnvironmentVariable("ZORVIK_GALLERY_DIR").isEmpty()) GTEST_SKIP();
  ScopedCurrentDir cwd(Sub("home"));
  bool saved = false;
  auto save_next = [&saved](const char* name, bool accept) {
    QTimer::singleShot(0, [&saved, name, accept] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      saved = SaveGalleryShot(modal, name);
      if (auto* d = qobject_cast<QDialog*>(modal); d && accept)
        d->accept();
      else
        modal->close();
    });
  };
  gui::SetFileDialogHook({});
  save_next("dialog-workspace-folder", false);
  EXPECT_EQ(gui::ChooseWorkspace(""), std::nullopt);
  EXPECT_TRUE(saved);
  saved = false;
  gui::SetMessageBoxHook({});
  int asked = 0;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    saved = SaveGalleryShot(modal, "box-workspace-new");
    ++asked;
    modal->close();  // "取消"
  });
  // The folder dialog is answered again after the box: cancelled then.
  int calls = 0;
  gui::SetFileDialogHook([&](const gui::OpenFileRequest&) {
    return ++calls == 1 ? dir.File("home") : std::string();
  });
  EXPECT_EQ(gui::ChooseWorkspace(""), std::nullopt);
  EXPECT_TRUE(saved);
  EXPECT_EQ(asked, 1);

  // The word of a second desktop program in a workspace.
  WriteSettings();
  const OtherLockHolder other(dir.path(), kDesktopLockName);
  ASSERT_TRUE(other.held());
  saved = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      saved = SaveGalleryShot(modal, "box-workspace-running");
      modal->close();
    }
  });
  EXPECT_FALSE(gui::LoadStartupSettings(settings, clock, dir.path()));
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zv::test
