// The theme icons made at build time from the emblem: the sizes of the
// icon theme, scaled as pixel art (every pixel one of the emblem's own,
// never a blend), and the same picture as the emblem.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>

namespace {

QImage Load(const QString& path) {
  return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST(ThemeIcons, AreTheEmblemScaledByNearestNeighbour) {
  const QImage emblem =
      Load(ZORVIK_SOURCE_DIR "/src/resources/gui/pictures/ZV1.xpm");
  ASSERT_EQ(emblem.size(), QSize(32, 32));
  QSet<QRgb> colours;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) colours.insert(emblem.pixel(x, y));

  for (int size : {48, 128}) {
    SCOPED_TRACE(size);
    const QImage icon =
        Load(QString(ZORVIK_BINARY_DIR "/icons/%1x%1/zorvik.png").arg(size));
    ASSERT_EQ(icon.size(), QSize(size, size));
    int blended = 0;
    int foreign = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        if (!colours.contains(pixel)) ++blended;
        // Nearest neighbour: the colour of one of the emblem pixels this
        // pixel covers (at 48 px a pixel may straddle two of them).
        bool covered = false;
        for (int sy = y * 32 / size; sy * size < (y + 1) * 32; ++sy)
          for (int sx = x * 32 / size; sx * size < (x + 1) * 32; ++sx)
            covered = covered || pixel == emblem.pixel(sx, sy);
        if (!covered) ++foreign;
      }
    }
    EXPECT_EQ(blended, 0);
    EXPECT_EQ(foreign, 0);
  }
}

}  // namespace
