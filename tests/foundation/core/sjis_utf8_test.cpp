#include "foundation/core/sjis_utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>

namespace zv {
namespace {

// iconv's conversion of a whole text, each byte it cannot convert as one
// U+FFFD: what the converter's table must give byte for byte.
std::string ByIconv(std::string_view sjis) {
  const iconv_t cd = iconv_open("UTF-8", "CP932");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out;
  while (!sjis.empty()) {
    char buffer[256];
    char* src = const_cast<char*>(sjis.data());
    std::size_t src_left = sjis.size();
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    sjis.remove_prefix(sjis.size() - src_left);
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";
      sjis.remove_prefix(1);
    }
  }
  iconv_close(cd);
  return out;
}

TEST(SjisUtf8, TableConvertsAsIconvDoes) {
  // Every byte pair, alone, after a lead byte and before one; then
  // random texts of the bytes that matter (leads, trails, controls).
  for (unsigned first = 0; first < 256; ++first) {
    std::string texts[3];
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair = {static_cast<char>(first),
                                static_cast<char>(second)};
      texts[0] += pair;
      texts[1] += "\x81" + pair;
      texts[2] += pair + "\x88";
      ASSERT_EQ(SjisToUtf8(pair), ByIconv(pair)) << first << " " << second;
    }
    for (const std::string& text : texts)
      ASSERT_EQ(SjisToUtf8(text), ByIconv(text)) << first;
  }
  std::mt19937 random(21);
  const std::string bytes =
      "\x81\x82\x88\x9F\xE0\xEA\xFC\xFD\x80\xA0\xB1"
      "\xDE\x40\x7E\x7F\x5C\r\n\t\x1B a";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = static_cast<int>(random() % 40); i > 0; --i)
      text += bytes[random() % bytes.size()];
    ASSERT_EQ(SjisToUtf8(text), ByIconv(text));
    for (const KeptControls kept :
         {KeptControls::kTabAndLineEnds, KeptControls::kTabAndLf,
          KeptControls::kNone}) {
      std::string appended = "x";
      AppendTerminalText(text, kept, &appended);
      ASSERT_EQ(appended, "x" + ReplaceControlCharacters(ByIconv(text), kept));
    }
  }
}

TEST(SjisUtf8, LongTextsOfLinesConvertAsIconvDoes) {
  // Texts as mail bodies hold them: runs of ASCII longer and shorter
  // than eight bytes, kanji, line ends, TABs and controls at every
  // place of a run, also last, and lead bytes cut off before them.
  const std::string pieces[] = {"capture BBS log ",
                                "12:30",
                                "a",
                                "\x82\xA0\x82\xA2",
                                "\x81\x9A",
                                "\n",
                                "\r\n",
                                "\r",
                                "\t",
                                "\x1B[2J",
                                "\x7F",
                                "\x80",
                                "\xA0",
                                "\x81",
                                "\xD2\xB0\xD9",
                                "~\x5C",
                                "\x0C"};
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = static_cast<int>(random() % 30); i > 0; --i)
      text += pieces[random() % std::size(pieces)];
    ASSERT_EQ(SjisToUtf8(text), ByIconv(text));
    for (const KeptControls kept :
         {KeptControls::kTabAndLineEnds, KeptControls::kTabAndLf,
          KeptControls::kNone, KeptControls::kLineBreaksAsBlanks}) {
      std::string appended = "x";
      AppendTerminalText(text, kept, &appended);
      ASSERT_EQ(appended, "x" + ReplaceControlCharacters(ByIconv(text), kept))
          << text;
    }
  }
  // Each end of an eight-byte run: a line end, TAB, control or lead
  // byte as its first, a middle and its last byte, and after it.
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, lines, mail;
  };
  const Case cases[] = {
      {"abcdefg\nhijklmno\n", "abcdefg\nhijklmno\n", "abcdefg\nhijklmno\n"},
      {"\nabcdefgh", "\nabcdefgh", "\nabcdefgh"},
      {"abcdefgh\tijklmnop\x1B", "abcdefgh\tijklmnop" + r,
       "abcdefgh\tijklmnop" + r},
      {"abcdefgh\r\nijk\r", "abcdefgh\r\nijk" + r,
       "abcdefgh" + r + "\nijk" + r},
      {"abcdefg\r\n", "abcdefg\r\n", "abcdefg" + r + "\n"},
      {"abcdefg\x81", "abcdefg" + r, "abcdefg" + r},
      {"abcdefg\x81\n", "abcdefg" + r + "\n", "abcdefg" + r + "\n"},
      {"abcdefg\x80xyzwvuts", "abcdefg" + r + "xyzwvuts",
       "abcdefg" + r + "xyzwvuts"},
      {"abc\x82\xA0"
       "defghijk\x7F",
       "abc\xE3\x81\x82"
       "defghijk" +
           r,
       "abc\xE3\x81\x82"
       "defghijk" +
           r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SjisToTerminalText(c.in), c.lines);
    EXPECT_EQ(SjisToSafeUtf8(c.in), c.mail);
  }
}

// A line of TAB-divided fields converts as its fields do one by one,
// the TABs between them kept: lead bytes and CRs at a field's end,
// controls, and fields of ASCII alone, shorter and longer than the
// eight bytes looked at together.
TEST(SjisUtf8, LineOfFieldsConvertsAsEachFieldAlone) {
  const std::string pieces[] = {
      "#500000", "ZV1",      "DOC 12",   "a",     "\t",   "\t",
      "\x81",    "\x82\xA0", "\r",       "\x1B",  "\x7F", "\x89",
      "\n",      "\r\n",     "\xD2\xB0", "~\x5C", " ",    "abcdefghij"};
  std::mt19937 random(9);
  for (int round = 0; round < 4000; ++round) {
    std::string line;
    for (int i = static_cast<int>(random() % 12); i > 0; --i)
      line += pieces[random() % std::size(pieces)];
    for (const KeptControls kept :
         {KeptControls::kTabAndLineEnds, KeptControls::kNone}) {
      std::string fields = "x";
      std::string_view rest = line;
      for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
           rest.remove_prefix(tab + 1)) {
        AppendTerminalText(rest.substr(0, tab), kept, &fields);
        fields += '\t';
      }
      AppendTerminalText(rest, kept, &fields);
      std::string appended = "x";
      AppendTerminalFields(line, kept, &appended);
      ASSERT_EQ(appended, fields) << line;
    }
  }
}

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

TEST(SjisUtf8, UserTextMapsInputFormsAndNamesWhatItCannotWrite) {
  EXPECT_EQ(UserTextToSjis("〜").bytes, std::string("\x81\x60"));
  EXPECT_EQ(UserTextToSjis("−").bytes, std::string("\x81\x7C"));
  const UserTextSjis emoji = UserTextToSjis("ab😀c");
  EXPECT_FALSE(emoji.bytes);
  EXPECT_EQ(emoji.unencodable, "😀");
  const UserTextSjis broken = UserTextToSjis(
      "a\xFF"
      "b");
  EXPECT_FALSE(broken.bytes);
  EXPECT_EQ(broken.unencodable, std::string(1, '\xFF'));
}

TEST(SjisUtf8, NamesCountTheirShiftJisBytes) {
  struct Case {
    std::string name;
    std::size_t length;
    std::string cut_to_5;
  };
  const Case cases[] = {
      {"MAIL.ADD", 8, "MAIL."},
      {"ログ.ADD", 8, "ログ."},  // 2 bytes a character, not 3
      {"ﾛｸﾞ.ADD", 7, "ﾛｸﾞ.A"},   // half-width: 1 byte
      {"メールyy", 8, "メー"},   // never half a character
      {"😀x", 3, "😀x"},           // no Shift-JIS form: counts 2
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameSjisLength(c.name), c.length);
    EXPECT_EQ(CutNameToSjisLength(c.name, 5), c.cut_to_5);
  }
}

TEST(SjisUtf8, ControlsOfStoredTextBecomeReplacementMarks) {
  // ESC, BEL, a lone CR, DEL and the C1 control that 0x80 decodes to;
  // TAB, LF and everything printable stay.
  EXPECT_EQ(
      "a\xEF\xBF\xBD[31m\tb\n\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
      "\xEF\xBF\xBD受",
      SjisToSafeUtf8("a\x1B[31m\tb\n\x07\r\x7F\x80\x8E\xF3"));
}

// Log text must reach the terminal as text: a sender line such as
// ESC ] 0 ; ... BEL retitled the window, ESC [ 2 J cleared the screen.
TEST(SjisUtf8, ControlCharactersPrintAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string in;     // Shift-JIS, or for `utf8` cases UTF-8 / bytes
    bool utf8;          // given to ReplaceControlCharacters directly
    std::string lines;  // kept: TAB and line ends
    std::string field;  // kept: none
    // kept: none, TAB and line ends as blanks (a field of a TAB line)
    std::string blanked;
  };
  const Case cases[] = {
      {"\x1B]0;owned\x07", false, r + "]0;owned" + r, r + "]0;owned" + r,
       r + "]0;owned" + r},
      {"\x1B[2J\x1B[31m", false, r + "[2J" + r + "[31m", r + "[2J" + r + "[31m",
       r + "[2J" + r + "[31m"},
      {"a\tb", false, "a\tb", "a" + r + "b", "a b"},
      {"a\r\nb\nc", false, "a\r\nb\nc", "a" + r + r + "b" + r + "c", "a  b c"},
      {"over\rwrite", false, "over" + r + "write", "over" + r + "write",
       "over write"},
      {std::string("\0\x01\x08\x0B\x0C\x1F", 6), false, r + r + r + r + r + r,
       r + r + r + r + r + r, r + r + r + r + r + r},
      {"del\x7F", false, "del" + r, "del" + r, "del" + r},
      {"\x8E\xF3\x90\x4D \xD2\xB0\xD9", false, "受信 ﾒｰﾙ", "受信 ﾒｰﾙ",
       "受信 ﾒｰﾙ"},
      // A lead byte before a TAB loses only itself.
      {"\x82\t\x82\xA0", false, r + "\tあ", r + r + "あ", r + " あ"},
      // C1 characters, two bytes each in UTF-8; their neighbours stay.
      {"\xC2\x80\xC2\x9B"
       "2J\xC2\x9F",
       true, r + r + "2J" + r, r + r + "2J" + r, r + r + "2J" + r},
      {"\xC2\xA0\xC3\xA9\xE3\x81\x82", true, "\xC2\xA0\xC3\xA9\xE3\x81\x82",
       "\xC2\xA0\xC3\xA9\xE3\x81\x82", "\xC2\xA0\xC3\xA9\xE3\x81\x82"},
      // Bytes that are not UTF-8 (a Shift-JIS path) pass as they are.
      {"/tmp/\x82\xA0\x1B.LOG", true, "/tmp/\x82\xA0" + r + ".LOG",
       "/tmp/\x82\xA0" + r + ".LOG", "/tmp/\x82\xA0" + r + ".LOG"},
      {"\xC2", true, "\xC2", "\xC2", "\xC2"},
      {"/tmp/a\tb", true, "/tmp/a\tb", "/tmp/a" + r + "b", "/tmp/a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    if (c.utf8) {
      EXPECT_EQ(c.lines, ReplaceControlCharacters(c.in));
      EXPECT_EQ(c.field, ReplaceControlCharacters(c.in, KeptControls::kNone));
      EXPECT_EQ(c.blanked, ReplaceControlCharacters(
                               c.in, KeptControls::kLineBreaksAsBlanks));
    } else {
      EXPECT_EQ(c.lines, SjisToTerminalText(c.in));
      EXPECT_EQ(c.field, SjisToTerminalText(c.in, KeptControls::kNone));
      EXPECT_EQ(c.blanked,
                SjisToTerminalText(c.in, KeptControls::kLineBreaksAsBlanks));
    }
  }
}

}  // namespace
}  // namespace zv
