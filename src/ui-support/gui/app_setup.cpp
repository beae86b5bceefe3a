#include "ui-support/gui/app_setup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

#include "resources/gui/pictures.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/owned_windows.h"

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
  // Qt's own words that come from the locale (file types in the file
  // dialog) are Japanese too, whatever locale the desktop runs in.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

// The classic 3-D look: light-grey faces and dialogs, white fields, navy
// selection; the information panel's grey statics then sit on their own
// colour as they were drawn to.
QPalette ClassicPalette() {
  QPalette p;
  const QColor face(192, 192, 192), shadow(128, 128, 128);
  p.setColor(QPalette::Window, face);
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, face);
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Light, Qt::white);
  p.setColor(QPalette::Midlight, QColor(223, 223, 223));
  p.setColor(QPalette::Mid, shadow);
  p.setColor(QPalette::Dark, shadow);
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::WindowText, shadow);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, shadow);
  p.setColor(QPalette::Disabled, QPalette::Text, shadow);
  return p;
}

}  // namespace

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName("ZORVIK");
  // Every window without an icon of its own (the boxes before the main
  // window exists, the help window, the dialogs) shows the program's.
  QApplication::setWindowIcon(ProgramIcon());
  if (QStyle* style = QStyleFactory::create("Windows")) app.setStyle(style);
  QApplication::setPalette(ClassicPalette());
  LoadQtJapanese(app);
  QApplication::setFont(UiFont());
  InstallHelpProcessing(app);
  InstallOwnedWindowRule(app);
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
