// Entry point of the GUI tests: one QApplication for all of them, set up
// as the program sets up its own, on the offscreen platform unless the
// environment names another.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui-support/gui/app_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zv::gui::SetUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
