// A running shell on a settings file of the test's own: the main window
// with its panels, message boxes, file dialogs and help answered by
// hooks. The system date is 06/12/95, so today's log is KZ950612.LOG.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "extraction/gui/log_commands.h"
#include "foundation/core/clock.h"
#include "settings/core/settings.h"
#include "shell/gui/shell_startup.h"
#include "support/core/temp_dir.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"

namespace zv::test {

struct HelpCall {
  gui::HelpCommand command;
  int context;
};

class ShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool set_up = false;
    if (!set_up) gui::SetUpApplication(*qApp);
    set_up = true;
  }

  // One other entry whose keyword the logs of the tests never hold: a
  // run scans, stores nothing and goes on to the after-run handling.
  void WriteSettings(const std::string& flag = "1") {
    dir.Write("ZVWORD.INI",
              "[Other]\r\nSEQ1=0001\r\nTTL1=t\r\nKEY1=NOWHERE\r\n"
              "FIL1=OTH0yymm.ADD\r\nFLG1=ADD\r\n");
    const std::string d = dir.path();
    dir.Write("ZVFILE.INI", "[DefLog]\r\nPath=" + d +
                                "\r\nFile=KZyymmdd.LOG\r\nBack=KZyymmdd.BAK"
                                "\r\nFlag=" +
                                flag + "\r\n[DefOld]\r\nPath=" + d +
                                "\r\n[DefWok]\r\nPath=" + d +
                                "\r\n[Count]\r\nMal=0\r\nMsg=0\r\nOth=1\r\n");
  }

  void Start(bool with_log) {
    WriteSettings();
    if (with_log) dir.Write("KZ950612.LOG", "\x82\xa0\r\n");
    LoadSettingsIn(settings, clock, dir.path());
    gui::SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes.push_back(r);
      if (answers.empty()) return MessageAnswer::Ok;
      const MessageAnswer a = answers.front();
      answers.pop_front();
      return a;
    });
    gui::SetHelpHook([this](gui::HelpCommand c, int context) {
      help.push_back({c, context});
    });
    shell = std::make_unique<gui::Shell>(settings, &clock);
    shell->window().show();
    QApplication::processEvents();
  }

  void TearDown() override {
    shell.reset();
    gui::SetHelpMode(false);
    gui::SetMessageBoxHook({});
    gui::SetHelpHook({});
    gui::SetFileDialogHook({});
    QApplication::processEvents();
  }

  gui::ShellWindow& window() { return shell->window(); }
  QWidget* Control(QWidget* host, int id) {
    return gui::FindControlWidget(host, id);
  }
  QString StatusText() {
    auto* field = qobject_cast<QLabel*>(Control(window().status_line(), 10004));
    return field ? field->text() : QStringLiteral("<no status field>");
  }
  QAction* MenuAction(int id) {
    return window().menuBar()->findChild<QAction*>(gui::ControlName(id));
  }
  QMenu* MenuOf(int id) {
    QAction* a = MenuAction(id);
    for (QMenu* m : window().menuBar()->findChildren<QMenu*>())
      if (m->actions().contains(a)) return m;
    return nullptr;
  }

  TempDir dir;
  FixedClock clock{"06/12/95", "10:20:30"};
  Settings settings;  // the shell's record, declared before the shell
  std::vector<MessageBoxRequest> boxes;
  std::deque<MessageAnswer> answers;
  std::vector<HelpCall> help;
  std::unique_ptr<gui::Shell> shell;
};

}  // namespace zv::test
