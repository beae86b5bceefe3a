#include "ui-support/gui/app_setup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include "ui-support/gui/help.h"

namespace zv::gui {

namespace {

bool g_qt_japanese = false;

// Japanese faces first, so that kana and kanji never fall to a face
// without them.
const QStringList kUiFaces{"IPAPGothic", "IPAGothic", "Noto Sans CJK JP",
                           "VL PGothic", "DejaVu Sans"};
const QStringList kFixedFaces{"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic",
                              "DejaVu Sans Mono"};
const QStringList kSerifFallbacks{"IPAMincho", "IPAPMincho", "DejaVu Serif"};

QFont FontOf(const QStringList& faces, int pixel_height) {
  QFont f;
  f.setFamilies(faces);
  f.setPixelSize(pixel_height);
  return f;
}

void LoadQtJapanese(QApplication& app) {
  static QTranslator* translator = nullptr;
  if (translator != nullptr) return;
  translator = new QTranslator(&app);
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase",
                       "_", dir) ||
      translator->load("qtbase_ja", dir)) {
    QApplication::installTranslator(translator);
    g_qt_japanese = true;
  }
}

}  // namespace

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName("ZORVIK");
  if (QStyle* style = QStyleFactory::create("Windows")) app.setStyle(style);
  LoadQtJapanese(app);
  QApplication::setFont(UiFont());
  InstallHelpProcessing(app);
}

bool QtJapaneseLoaded() { return g_qt_japanese; }

QFont UiFont() { return FontOf(kUiFaces, 16); }

QFont FixedPitchFont() {
  QFont f = FontOf(kFixedFaces, 16);
  f.setFixedPitch(true);
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

QFont SerifFont(const QStringList& faces, int pixel_height, int weight,
                bool italic) {
  QFont f = FontOf(faces + kSerifFallbacks, pixel_height);
  f.setStyleHint(QFont::Serif);
  f.setWeight(weight >= 700   ? QFont::Bold
              : weight >= 600 ? QFont::DemiBold
                              : QFont::Normal);
  f.setItalic(italic);
  return f;
}

}  // namespace zv::gui
