// Build tool: scales a picture to SIZE × SIZE pixels by nearest
// neighbour, so that the 32 × 32 emblem stays sharp pixel art at the
// sizes of the icon theme, and writes it as PNG.
//   scale_icon IN OUT SIZE
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: scale_icon IN OUT SIZE\n", stderr);
    return 2;
  }
  const int size = std::atoi(argv[3]);
  const QImage in(QString::fromLocal8Bit(argv[1]));
  if (in.isNull() || size <= 0) {
    std::fprintf(stderr, "scale_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  const QImage out =
      in.convertToFormat(QImage::Format_ARGB32)
          .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!out.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "scale_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
