#include "foundation/core/sjis_utf8.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SjisUtf8, ConvertsAndMarksBrokenBytes) {
  EXPECT_EQ("受信メール",
            SjisToUtf8("\x8E\xF3\x90\x4D\x83\x81\x81\x5B\x83\x8B"));
  EXPECT_EQ("ﾒｰﾙ\t1", SjisToUtf8("\xD2\xB0\xD9\t1"));
  // A lead byte cut off at the end of a piece, and one before a bad trail.
  EXPECT_EQ("受\xEF\xBF\xBD", SjisToUtf8("\x8E\xF3\x90"));
  EXPECT_EQ(
      "\xEF\xBF\xBD"
      "!",
      SjisToUtf8("\x81"
                 "!"));
}

TEST(SjisUtf8, EncodesOrRefuses) {
  EXPECT_EQ(std::string("\x94\xAD\x90\x4D\x8E\xD2\x81\x46"),
            Utf8ToSjis("発信者："));
  EXPECT_FALSE(Utf8ToSjis("😀").has_value());
}

TEST(SjisUtf8, ControlsOfStoredTextBecomeReplacementMarks) {
  // ESC, BEL, a lone CR, DEL and the C1 control that 0x80 decodes to;
  // TAB, LF and everything printable stay.
  EXPECT_EQ(
      "a\xEF\xBF\xBD[31m\tb\n\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
      "\xEF\xBF\xBD受",
      SjisToSafeUtf8("a\x1B[31m\tb\n\x07\r\x7F\x80\x8E\xF3"));
}

}  // namespace
}  // namespace zv
