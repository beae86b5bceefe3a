// Entry point of the GUI tests: one QApplication for all of them, set up
// as the program sets up its own, on the offscreen platform unless the
// environment names another.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui-support/gui/app_setup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps the file dialog's state and caches under the user's
  // configuration and cache directories; the tests keep theirs in a
  // short directory of their own, never in the user's home.
  char made[] = "/tmp/zvguiXXXXXX";
  const std::string own = ::mkdtemp(made) ? made : "";
  if (!own.empty())
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_DATA_HOME", "XDG_STATE_HOME"})
      ::setenv(name, own.c_str(), 1);
  int result = 0;
  {
    QApplication app(argc, argv);
    zv::gui::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::error_code ec;
  if (!own.empty()) std::filesystem::remove_all(own, ec);
  return result;
}
