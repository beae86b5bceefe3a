#include "resources/gui/pictures.h"

#include <QFile>
#include <QPixmap>
#include <QString>

// The resources live in a static library: register them by hand, since
// nothing else would pull their object file into the program.
static void RegisterPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace zv::gui {

namespace {

QImage LoadPicture(const char* kind, std::string_view name) {
  static const bool registered = (RegisterPictureResources(), true);
  (void)registered;
  const QString upper =
      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
          .toUpper();
  // A name with a path separator or an empty name names no resource.
  if (upper.isEmpty() || upper.contains(u'/')) return {};
  const QString path =
      QStringLiteral(":/zorvik/%1/%2.xpm").arg(QLatin1String(kind), upper);
  if (!QFile::exists(path)) return {};
  QImage image(path, "XPM");
  if (image.isNull()) return {};
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage LoadBitmapPicture(std::string_view name) {
  return LoadPicture("bitmap", name);
}

QImage LoadIconPicture(std::string_view name) {
  return LoadPicture("icon", name);
}

QCursor LoadHelpCursor() {
  const QImage image = LoadPicture("cursor", "HELP");
  if (image.isNull()) return QCursor(Qt::WhatsThisCursor);
  return QCursor(QPixmap::fromImage(image), 0, 0);
}

QIcon ProgramIcon() {
  return QIcon(QPixmap::fromImage(LoadIconPicture("ZV2")));
}

}  // namespace zv::gui
