#include "ui-support/gui/sjis_codec.h"

#include <gtest/gtest.h>

namespace zv::gui {
namespace {

TEST(SjisCodec, DecodesCp932BytesAndMarksBrokenOnes) {
  // "受信" then a lead byte cut off at the end of a piece.
  const QString s = SjisToQString(
      "\x8E\xF3\x90\x4D"
      "\x82");
  ASSERT_EQ(3, s.size());
  EXPECT_EQ(QString::fromUtf8("受信"), s.left(2));
  EXPECT_EQ(QChar(0xFFFD), s.at(2));
  // Half-width katakana and the backslash byte of code page 932.
  EXPECT_EQ(QString::fromUtf8("ﾒｰﾙ"), SjisToQString("\xD2\xB0\xD9"));
}

TEST(SjisCodec, EncodesInputMethodFormsAndRefusesTheRest) {
  // WAVE DASH typed by an input method is stored as the full-width tilde.
  EXPECT_EQ(std::string("\x81\x60"), QStringToSjis(QString(QChar(0x301C))));
  EXPECT_EQ(std::string("\x81\x7C"), QStringToSjis(QString(QChar(0x2212))));
  EXPECT_EQ(4, SjisByteLength(QString::fromUtf8("受信")));
  EXPECT_EQ(3, SjisByteLength(QString::fromUtf8("ｱｲｳ")));
  EXPECT_FALSE(QStringToSjis(QString::fromUtf8("😀")).has_value());
  EXPECT_EQ(-1, SjisByteLength(QString::fromUtf8("é")));
}

}  // namespace
}  // namespace zv::gui
