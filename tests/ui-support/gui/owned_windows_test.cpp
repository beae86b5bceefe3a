// Dialogs and boxes stand to their owner as owned dialog boxes did:
// modal to the owner's window only, transient for it, never minimized;
// owned windows that are not dialogs keep working while they are open.
#include "ui-support/gui/owned_windows.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "support/core/temp_dir.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/message_box.h"

namespace zv::gui {
namespace {

constexpr ControlTemplate kControls[] = {
    {1, ControlKind::DefPushButton, "OK", 10, 10, 40, 14},
    {2, ControlKind::PushButton, "取消", 60, 10, 40, 14},
};
const DialogTemplate kDialog{"TESTOWNED", "所有テスト",      10, 10,       120,
                             40,          kModalDialogStyle, {}, kControls};

// A top-level window that counts the keys it is given.
class KeyCounter : public QMainWindow {
 public:
  explicit KeyCounter(QWidget* owner = nullptr)
      : QMainWindow(owner, Qt::Window) {
    setCentralWidget(new QWidget(this));
    resize(200, 150);
  }
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    ++keys;
    event->accept();
  }
};

// Types one key into `w` as the window system would, so that a window
// blocked by a modal dialog never sees it.
void TypeInto(QWidget* w) {
  QTest::keyClick(w->windowHandle(), Qt::Key_Down);
  QApplication::processEvents();
}

// Runs `open`; `work` gets the modal dialog once it is up and ends it.
void WhileModal(const std::function<void()>& open,
                const std::function<void(QWidget*)>& work) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    seen = true;
    QApplication::processEvents();
    work(modal);
  });
  open();
  EXPECT_TRUE(seen);
}

struct Owner {
  KeyCounter main;
  KeyCounter owned{&main};  // a display window of the main window
  KeyCounter free;          // a window of its own (the help window)
  Owner() {
    main.show();
    owned.show();
    free.show();
    QApplication::processEvents();
  }
};

TEST(OwnedDialogs, ModalToTheOwnersWindowOnly) {
  Owner o;
  // Owned, but not transient for its owner: the owner's dialogs must
  // not block it.
  EXPECT_EQ(o.owned.windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(o.owned.parentWidget(), &o.main);
  TemplateDialog dialog(kDialog, &o.main, 0);
  WhileModal(
      [&] { dialog.Run(); },
      [&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog.windowHandle()->transientParent(),
                  o.main.windowHandle());
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        TypeInto(&o.main);
        TypeInto(&o.owned);
        TypeInto(&o.free);
        dialog.Command(2);
      });
  EXPECT_EQ(o.main.keys, 0);
  EXPECT_EQ(o.owned.keys, 1);
  EXPECT_EQ(o.free.keys, 1);
  // Closed, the owner takes keys again.
  TypeInto(&o.main);
  EXPECT_EQ(o.main.keys, 1);
}

TEST(OwnedDialogs, ADialogOfADialogBlocksBothAndNothingElse) {
  Owner o;
  TemplateDialog outer(kDialog, &o.main, 0);
  WhileModal([&] { outer.Run(); },
             [&](QWidget*) {
               TemplateDialog inner(kDialog, &outer, 0);
               WhileModal([&] { inner.Run(); },
                          [&](QWidget*) {
                            TypeInto(&o.main);
                            TypeInto(&o.owned);
                            inner.Command(2);
                          });
               outer.Command(2);
             });
  EXPECT_EQ(o.main.keys, 0);
  EXPECT_EQ(o.owned.keys, 1);
}

TEST(OwnedDialogs, WithoutAnOwnerADialogIsModalToTheProgram) {
  Owner o;
  TemplateDialog dialog(kDialog, nullptr, 0);
  WhileModal([&] { dialog.Run(); },
             [&](QWidget*) {
               EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
               TypeInto(&o.free);
               dialog.Command(2);
             });
  EXPECT_EQ(o.free.keys, 0);
}

TEST(OwnedDialogs, MessageBoxesAndTheFileDialogAreModalToTheirOwner) {
  Owner o;
  MessageBoxRequest request;
  request.text = "テスト";
  WhileModal([&] { ShowMessageBox(&o.main, request); },
             [&](QWidget* modal) {
               auto* box = qobject_cast<QMessageBox*>(modal);
               ASSERT_NE(box, nullptr);
               EXPECT_EQ(box->windowModality(), Qt::WindowModal);
               EXPECT_EQ(box->windowHandle()->transientParent(),
                         o.main.windowHandle());
               EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
               TypeInto(&o.owned);
               box->done(QMessageBox::Ok);
             });
  EXPECT_EQ(o.owned.keys, 1);

  test::TempDir dir;
  OpenFileRequest open{"ログファイル任意指定",
                       {"All Files (*.*)"},
                       QString::fromStdString(dir.path()),
                       true};
  // The open-file dialog and the folder dialog.
  const std::function<void()> file_dialogs[] = {
      [&] { GetOpenFilePath(&o.main, open); },
      [&] { GetFolderPath(&o.main, "フォルダ", open.start_dir); },
  };
  for (const auto& show : file_dialogs)
    WhileModal(show, [&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
      TypeInto(&o.owned);
      dialog->reject();
    });
  EXPECT_EQ(o.owned.keys, 3);
}

TEST(OwnedDialogs, AMinimizedDialogComesBackWithItsOwner) {
  Owner o;
  TemplateDialog dialog(kDialog, &o.main, 0);
  WhileModal([&] { dialog.Run(); },
             [&](QWidget*) {
               // What a window manager does that minimizes a transient
               // window with its owners.
               o.main.showMinimized();
               dialog.showMinimized();
               QApplication::processEvents();
               QApplication::processEvents();
               EXPECT_FALSE(dialog.isMinimized());
               EXPECT_FALSE(o.main.isMinimized());
               EXPECT_TRUE(dialog.isVisible());
               dialog.Command(2);
             });
}

}  // namespace
}  // namespace zv::gui
