/*
 * Opens the per-user INI settings through QSettings and hands the caller sole ownership of the
 * object.
 */
#include "ui-support/gui/user_settings.h"

#include <QSettings>

namespace zv::gui {

std::unique_ptr<QSettings> OpenUserSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("ZORVIK"),
                                     QStringLiteral("zorvik"));
}

}  // namespace zv::gui
