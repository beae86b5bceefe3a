// Gallery pictures of the archive import: the progress dialog part way
// through, and Qt's folder dialog. Written only under make gallery.
#include <QTimer>

#include "import/core/log_names.h"
#include "import/gui/import_dialog.h"
#include "shell/core/commands.h"
#include "shell/gui/shell_fixture.h"
#include "support/core/recording_ui.h"
#include "support/gui/gallery.h"

namespace zv::test {
namespace {

class GalleryImport : public ShellTest {
 protected:
  // The first modal window that `command` opens, saved and closed.
  void SaveNextModal(int command, const char* name) {
    bool saved = false;
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        saved = SaveGalleryShot(modal, name);
        modal->close();
      }
    });
    MenuAction(command)->trigger();
    if (!qEnvironmentVariable("ZORVIK_GALLERY_DIR").isEmpty()) {
      EXPECT_TRUE(saved) << name;
    }
  }
};

TEST_F(GalleryImport, ProgressDialogAndFolderDialog) {
  Start(true);
  RecordingUi ui;
  std::vector<ImportLog> logs(12);
  gui::ImportProgressDialog dialog(settings, logs, ui, &window());
  ASSERT_TRUE(dialog.Prepare());
  dialog.ShowState("KZ920315.LOG", 0.42, 5, 12, 87);
  SaveGalleryShot(&dialog, "dialog-import-progress");
  dialog.hide();

  dir.Write("ZVWORD.INI",
            "[Message]\r\nSEQ1=0001\r\nTTL1=B\r\nKEY1=K\r\n"
            "FIL1=MSG0yymm.ADD\r\nFLG1=ADD\r\n");
  settings.board_count = "1";
  // Qt's folder dialog, then the real question box (cancelled).
  gui::SetFileDialogHook({});
  SaveNextModal(kCmdImportLogs, "dialog-import-folder");
  gui::SetFileDialogHook(
      [this](const gui::OpenFileRequest&) { return dir.path(); });
  gui::SetMessageBoxHook({});
  SaveNextModal(kCmdImportLogs, "box-import-question");
  EXPECT_TRUE(dir.Exists("KZ950612.LOG"));
}

}  // namespace
}  // namespace zv::test
