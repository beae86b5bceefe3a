// Gallery pictures: when ZORVIK_GALLERY_DIR is set (make gallery), a
// test saves what a widget looks like as $ZORVIK_GALLERY_DIR/<name>.png;
// otherwise it does nothing. Used by TEST(Gallery, ...) cases.
#pragma once

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace zv::test {

inline bool SaveGalleryShot(QWidget* widget, const char* name) {
  const QString dir = qEnvironmentVariable("ZORVIK_GALLERY_DIR");
  if (dir.isEmpty() || widget == nullptr) return false;
  QDir().mkpath(dir);
  if (!widget->isVisible()) widget->show();
  QApplication::processEvents();
  const QPixmap shot = widget->grab();
  return shot.save(QDir(dir).filePath(QString::fromUtf8(name) + ".png"), "PNG");
}

}  // namespace zv::test

using zv::test::SaveGalleryShot;
