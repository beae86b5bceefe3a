// Gallery pictures: when ZORVIK_GALLERY_DIR is set (make gallery), a
// test saves what a widget looks like as $ZORVIK_GALLERY_DIR/<name>.png,
// and a picture that cannot be written fails it; otherwise nothing is
// saved. A test that only takes pictures is a TEST_F(Gallery, ...), or
// opens with ZV_GALLERY_ONLY(): without the folder it is skipped, as it
// would check nothing.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace zv::test {

// The pictures' folder; empty when no gallery is being made.
inline QString GalleryDir() {
  return qEnvironmentVariable("ZORVIK_GALLERY_DIR");
}

#define ZV_GALLERY_ONLY()                 \
  if (::zv::test::GalleryDir().isEmpty()) \
  GTEST_SKIP() << "pictures only: make gallery"

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override { ZV_GALLERY_ONLY(); }
};

inline bool SaveGalleryShot(QWidget* widget, const char* name) {
  const QString dir = GalleryDir();
  if (dir.isEmpty() || widget == nullptr) return false;
  QDir().mkpath(dir);
  if (!widget->isVisible()) widget->show();
  QApplication::processEvents();
  const QPixmap shot = widget->grab();
  const bool saved =
      shot.save(QDir(dir).filePath(QString::fromUtf8(name) + ".png"), "PNG");
  if (!saved) ADD_FAILURE() << "gallery picture not written: " << name;
  return saved;
}

}  // namespace zv::test

using zv::test::Gallery;
using zv::test::SaveGalleryShot;
