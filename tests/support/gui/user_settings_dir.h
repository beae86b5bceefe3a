// Qt's settings of the user (the window places, the help window's size)
// in a folder of the test's own while it lives; afterwards back in the
// folder the test program set for all tests.
#pragma once

#include <QSettings>
#include <QString>

#include "support/core/temp_dir.h"

namespace zv::test {

class ScopedUserSettingsDir {
 public:
  ScopedUserSettingsDir() { Point(QString::fromStdString(dir_.path())); }
  ~ScopedUserSettingsDir() { Point(qEnvironmentVariable("XDG_CONFIG_HOME")); }
  ScopedUserSettingsDir(const ScopedUserSettingsDir&) = delete;
  ScopedUserSettingsDir& operator=(const ScopedUserSettingsDir&) = delete;

 private:
  static void Point(const QString& path) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
  }
  TempDir dir_;
};

}  // namespace zv::test
