// The desktop's export behind its progress dialog "EXPORTRUN": off the
// window thread, "中止" before the next message, and a target the next
// export completes; and the dialog's gallery picture.
#include "export/gui/export_progress_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

#include "archive/core/archive_fixture.h"
#include "export/core/export_templates.h"
#include "export/gui/export_dialog.h"
#include "support/core/recording_ui.h"
#include "support/gui/box_ui.h"
#include "support/gui/gallery.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {
namespace {

struct ExportProgress : ::testing::Test {
  void SetUp() override {
    std::string stored;
    for (int n = 1; n <= 40; ++n)
      // Forty different mails: each its own sender.
      stored += test::StoredMail("06/12/95", std::to_string(n),
                                 "GCA01234 山田" + std::to_string(n), "例会",
                                 "本文の行\n");
    w.dir.Write("MAIL9506.ADD", stored);
    InstallOwnerDrawnButtons();
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return MessageAnswer::Ok;
    });
  }
  void TearDown() override { SetMessageBoxHook({}); }

  std::size_t Delivered() const {
    const std::string dir = w.dir.File("md/new");
    if (!std::filesystem::exists(dir)) return 0;
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(dir),
                      std::filesystem::directory_iterator()));
  }

  test::ArchiveWorkspace w;
  test::BoxUi ui;
  std::vector<MessageBoxRequest> boxes;
};

TEST_F(ExportProgress, StoppedExportLeavesATargetTheNextOneCompletes) {
  ExportDialog dialog(nullptr, w.settings, ui);
  ASSERT_TRUE(dialog.Prepare());
  dialog.ControlAs<QRadioButton>(kExportMaildir)->setChecked(true);
  dialog.ControlAs<QLineEdit>(kExportTarget)
      ->setText(QString::fromStdString(w.dir.File("md")));
  // Runs in the progress dialog's loop before its export starts: "中止"
  // is pressed while the window thread is free.
  QString modal_name, modal_title;
  int modal_help = 0;
  QTimer::singleShot(0, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    modal_name = m->objectName();
    modal_title = m->windowTitle();
    modal_help = HelpContextOf(m);
    if (auto* stop = m->findChild<QAbstractButton*>("ctl2")) stop->click();
  });
  dialog.Command(1);
  EXPECT_EQ(modal_name, "EXPORTRUN");
  EXPECT_EQ(modal_title, "書出し中");
  EXPECT_EQ(modal_help, kHelpMsgExport);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "書出し中止");
  EXPECT_TRUE(boxes[0].text.starts_with("書出しを中止しました\n"))
      << boxes[0].text;
  EXPECT_EQ(Delivered(), 0u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The next export writes every message, each once.
  dialog.Command(1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "書出し終了");
  EXPECT_EQ(Delivered(), 40u);
  dialog.Command(1);
  EXPECT_EQ(Delivered(), 40u);
}

TEST_F(Gallery, ExportProgressDialog) {
  test::ArchiveWorkspace w;
  InstallOwnerDrawnButtons();
  test::RecordingUi ui;
  ExportRequest request;
  request.target = "/home/user/bbs.mbox";
  ExportProgressDialog dialog(w.settings, request, ui, nullptr);
  ASSERT_TRUE(dialog.Prepare());
  dialog.ShowState(0.42);
  SaveGalleryShot(&dialog, "dialog-export-progress");
}

}  // namespace
}  // namespace zv::gui
