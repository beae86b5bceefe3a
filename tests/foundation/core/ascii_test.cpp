#include "foundation/core/ascii.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Ascii, CaseFoldsOnlyAsciiLettersAndLeavesShiftJisBytes) {
  // "Ａ" (0x82 0x60) and the half-width katakana "ｱ" (0xB1) stay as they are.
  EXPECT_EQ(AsciiLowered("KZ\x82\x60\xB1.LOG"), "kz\x82\x60\xB1.log");
  EXPECT_TRUE(StartsWithNoCase("Message-ID: <a>", "message-id:"));
  EXPECT_FALSE(StartsWithNoCase("Message", "message-id:"));
  EXPECT_FALSE(StartsWithNoCase("\x82\x60", "\x82\x80"));
  EXPECT_TRUE(IsAsciiLetter('z'));
  EXPECT_FALSE(IsAsciiLetter('\xC1'));  // 'A' | 0x80
  EXPECT_FALSE(IsDigit('\xB0'));        // '0' | 0x80
}

TEST(Ascii, TrimCutsOnlyTheGivenBlanks) {
  struct Case {
    std::string_view text, blanks, trimmed;
  };
  const Case cases[] = {
      {" \tkey \t", kBlanks, "key"},
      {"key\r\n", kBlanks, "key\r\n"},
      {" yes\r\n", kBlanksAndLineEnds, "yes"},
      {"\x81\x40key", kBlanks, "\x81\x40key"},  // the full-width blank stays
      {" \t ", kBlanks, ""},
      {"", kBlanks, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << c.text;
}

}  // namespace
}  // namespace zv
