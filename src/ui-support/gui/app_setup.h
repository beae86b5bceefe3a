// How the program sets up its QApplication, and the fonts it draws with.
//
// SetUpApplication: the program icon for every window, Qt's "Windows"
// style (the 3-D look), Qt's own texts
// in Japanese (Qt's translation from qt6-translations-l10n, so a box
// reads "OK" / "キャンセル"), the Japanese UI font at 16 pixels with
// fallbacks as the application font, and the help processing. The
// program and the GUI tests both call it.
#pragma once

#include <QFont>
#include <QStringList>

class QApplication;

namespace zv::gui {

void SetUpApplication(QApplication& app);

// Whether Qt's Japanese translation was found and loaded.
bool QtJapaneseLoaded();

// The system font: a Japanese UI face at 16 pixels.
QFont UiFont();
// The fixed-pitch face of the display windows: IPAGothic, character
// height 16 pixels.
QFont FixedPitchFont();
// A named face at a character height in pixels, falling back to a serif
// face (IPAMincho, DejaVu Serif) where it is not installed. Weight is
// the old scale (400 normal, 700 bold).
QFont SerifFont(const QStringList& faces, int pixel_height, int weight,
                bool italic);

}  // namespace zv::gui
