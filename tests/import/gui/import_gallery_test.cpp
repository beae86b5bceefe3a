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

class GalleryImport : public ShellTest {};

TEST_F(GalleryImport, ProgressDialogAndFolderDialog) {
  Start(true);
  RecordingUi ui;
  std::vector<ImportLog> logs(12);
  gui::ImportProgressDialog dialog(AppSettings(), logs, ui, &window());
  ASSERT_TRUE(dialog.Prepare());
  dialog.ShowState("KZ920315.LOG", 0.42, 5, 12, 87);
  SaveGalleryShot(&dialog, "dialog-import-progress");
  dialog.hide();

  gui::SetFileDialogHook({});
  AppSettings().board_count = "1";
  bool saved = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      saved = SaveGalleryShot(modal, "dialog-import-folder");
      modal->close();
    }
  });
  MenuAction(kCmdImportLogs)->trigger();
  if (!qEnvironmentVariable("ZORVIK_GALLERY_DIR").isEmpty()) {
    EXPECT_TRUE(saved);
  }
}

}  // namespace
}  // namespace zv::test
