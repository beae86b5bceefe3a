#include "resources/core/sjis_texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// Converts Shift-JIS (code page 932) bytes to UTF-8 with glibc's iconv;
// nullopt-like empty result with ok=false when a byte does not convert.
bool Cp932ToUtf8(std::string_view sjis, std::string* utf8) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in(sjis);
  std::string out(in.size() * 4 + 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return false;
  out.resize(out.size() - out_left);
  *utf8 = out;
  return true;
}

TEST(SjisTexts, EveryConstantIsItsTextInCodePage932) {
  for (const zv::sjis::SjisText& t : zv::sjis::kSjisTexts) {
    std::string utf8;
    ASSERT_TRUE(Cp932ToUtf8(t.bytes, &utf8)) << t.name;
    EXPECT_EQ(t.utf8, utf8) << t.name;
  }
}

TEST(SjisTexts, PromptLengthsAreThoseTheScannersCompare) {
  EXPECT_EQ(18u, zv::sjis::kPromptNumberOrCommand.size());
  EXPECT_EQ(8u, zv::sjis::kPromptCommand.size());
  // Half-width katakana are one byte each.
  EXPECT_EQ(3u, zv::sjis::kKindMail.size());
  EXPECT_EQ(6u, zv::sjis::kKindMessage.size());
}

}  // namespace
