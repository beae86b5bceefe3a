// Common ground of the settings dialog tests: a start-up directory of
// the test's own with a first-run settings file, the settings record
// loaded from it (system date 06/12/95), a recording user interface the
// dialogs are given, and the message box, file dialog and help seams
// answered and recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/clock.h"
#include "settings/core/settings.h"
#include "support/core/recording_ui.h"
#include "support/core/temp_dir.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::test {

inline void WhenModal(const QString& name, std::function<void(QDialog*)> act,
                      int tries = 10000);

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::InstallOwnerDrawnButtons();
    ASSERT_FALSE(dir.path().empty());
    LoadSettingsIn(settings, FixedClock("06/12/95"), dir.path());
    gui::SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      return MessageAnswer::Ok;
    });
    gui::SetFileDialogHook([this](const gui::OpenFileRequest& r) {
      file_requests.push_back(r);
      std::string answer;
      if (!file_answers.empty()) {
        answer = file_answers.front();
        file_answers.pop_front();
      }
      return answer;
    });
    gui::SetHelpHook(
        [this](gui::HelpCommand, int context) { help.push_back(context); });
  }
  void TearDown() override {
    gui::SetMessageBoxHook({});
    gui::SetFileDialogHook({});
    gui::SetHelpHook({});
  }

  // Presses the control's button as a user would.
  static void Click(const gui::TemplateDialog& d, int id) {
    auto* b = d.ControlAs<QAbstractButton>(id);
    ASSERT_NE(nullptr, b) << id;
    ASSERT_TRUE(b->isEnabled()) << id;
    b->click();
  }
  static QString Text(const gui::TemplateDialog& d, int id) {
    return d.ControlAs<QLineEdit>(id)->text();
  }
  static void Type(const gui::TemplateDialog& d, int id, const QString& s) {
    d.ControlAs<QLineEdit>(id)->setText(s);
  }
  // Clears the field and types `s` key by key, so that the field's own
  // rules (width, length, byte limit) decide what it takes.
  static void TypeKeys(const gui::TemplateDialog& d, int id, const QString& s) {
    QLineEdit* edit = d.ControlAs<QLineEdit>(id);
    ASSERT_NE(nullptr, edit) << id;
    edit->clear();
    for (QChar c : s) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
  }
  static bool Checked(const gui::TemplateDialog& d, int id) {
    return d.ControlAs<QAbstractButton>(id)->isChecked();
  }
  // The graphic button `id` shows `icon` and opens the fish dialog
  // `fish` with `d` as owner.
  static void ExpectFishDialog(gui::TemplateDialog& d, int id, const char* icon,
                               const char* fish) {
    auto* button = d.ControlAs<gui::GraphicButton>(id);
    ASSERT_NE(nullptr, button) << id;
    EXPECT_EQ(icon, button->icon_name());
    bool opened = false;
    WhenModal(fish, [&](QDialog* f) {
      opened = true;
      EXPECT_EQ(&d, f->parentWidget());
      f->reject();
    });
    button->click();
    EXPECT_TRUE(opened) << fish;
  }
  // The last box's text, or "" when none was shown.
  std::string LastBox() const { return boxes.empty() ? "" : boxes.back().text; }

  TempDir dir;
  Settings settings;
  RecordingUi ui;
  std::vector<MessageBoxRequest> boxes;
  std::deque<std::string> file_answers;
  std::vector<gui::OpenFileRequest> file_requests;
  std::vector<int> help;
};

// Calls `act` on the modal dialog named `name` as soon as it runs (its
// own modal loop runs the call), so that a test can work a dialog that
// another one opens.
inline void WhenModal(const QString& name, std::function<void(QDialog*)> act,
                      int tries) {
  QTimer::singleShot(0, [=] {
    auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (w && w->objectName() == name && w->isVisible()) {
      act(w);
    } else if (tries > 0) {
      WhenModal(name, act, tries - 1);
    } else {
      ADD_FAILURE() << "no modal dialog " << name.toStdString();
    }
  });
}

// Presses button `id` of a dialog found by WhenModal.
inline void ClickIn(QDialog* d, int id) {
  if (auto* b = gui::FindControlAs<QAbstractButton>(d, id)) b->click();
}

// "\x82\xa0" and so on: Shift-JIS bytes of a UTF-8 text.
inline std::string Sjis(const char* utf8) {
  return gui::QStringToSjis(QString::fromUtf8(utf8)).value_or("?");
}

}  // namespace zv::test
