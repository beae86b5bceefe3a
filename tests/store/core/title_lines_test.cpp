#include "store/core/title_lines.h"

#include <gtest/gtest.h>

#include <sstream>

#include "viewing/core/display_file.h"

namespace zv {
namespace {

// Shift-JIS fixtures.
const std::string kSender = "\x94\xad\x90\x4d\x8e\xd2\x81\x46";  // 発信者：
const std::string kDocName = "\x95\xb6\x8f\x91\x96\xbc\x81\x46";  // 文書名：
const std::string kTitle =
    "\x81\x9a\x83\x5e\x83\x43\x83\x67\x83\x8b";  // ★タイトル
const std::string kKanji = "\x8a\xbf";           // 漢

std::string Header(const std::string& kind, const std::string& date) {
  return "---<<" + kind + date + ">>--- Selecting Text ---------------\n";
}

// The pieces of a text whose lines end in "\n", as the reader gives them.
std::vector<std::string> ScanText(const std::string& text,
                                  std::string_view prefix) {
  std::istringstream in(text);
  NextPiece next = [&in](std::string& piece) {
    if (!std::getline(in, piece)) return false;
    if (!in.eof()) piece += '\n';
    return true;
  };
  std::vector<std::string> lines;
  for (const TitleParts& parts : ScanTitleParts(next, prefix))
    lines.push_back(TitleListLine(parts));
  return lines;
}

TEST(TitleLines, MailLinesInFileOrder) {
  const std::string text = Header("Mail", "06/12/95") + "#12 95/06/12 10:00\n" +
                           "line 2\n" + kSender + "TARO\n" + kDocName +
                           "Hello\n" + "body\n" + Header("Mail", "06/12/95") +
                           "#12/2\n" + kSender + "JIRO\n" + kDocName +
                           "Again\n";
  EXPECT_EQ(ScanText(text, "---<<Mail06/12/95"),
            (std::vector<std::string>{"#12\tTARO\tHello", "#12\tJIRO\tAgain"}));
}

TEST(TitleLines, MailRulesOfTheState) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"DocumentNameBeforeSender",
       Header("Mail", "06/12/95") + "#1\n" + kDocName + "Doc\n" + kSender +
           "TARO\n",
       {}},
      {"OtherDateIsNotListed",
       Header("Mail", "06/11/95") + "#1\n" + kSender + "A\n" + kDocName + "B\n",
       {}},
      // A message under a matching header that never completes must not
      // let the next, non-matching one through.
      {"IncompleteThenOtherDate",
       Header("Mail", "06/12/95") + "#1\n" + "body\n" +
           Header("Mail", "06/11/95") + "#2\n" + kSender + "A\n" + kDocName +
           "B\n",
       {}},
      {"HashLineInBodyReplacesToken",
       Header("Mail", "06/12/95") + "#1 x\n" + "#99 quoted\n" + kSender +
           "A\n" + kDocName + "B\n",
       {"#99\tA\tB"}},
      {"TokenWithoutBlankEndsAtTheLineEnd",
       Header("Mail", "06/12/95") + "#7\n" + kSender + "A\n" + kDocName + "B\n",
       {"#7\tA\tB"}},
      // A "#" line after the sender starts the line anew: its title
      // stays in the title column.
      {"HashLineAfterSenderLeavesTheSenderEmpty",
       Header("Mail", "06/12/95") + "#1 x\n" + kSender + "A\n" + "#98 q\n" +
           kDocName + "B\n",
       {"#98\t\tB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScanText(c.text, "---<<Mail06/12/95"), c.lines);
  }
}

TEST(TitleLines, BoardTitleWordAndNextLine) {
  struct Case {
    const char* name;
    std::string title_line;
    std::string next;
    std::string expected;
  };
  const Case cases[] = {
      {"Word", kTitle + "(ABC) xyz\n", "Subject\n", "#5\tABC\tSubject"},
      {"BlanksAndParenSkipped", kTitle + "( )) W2 more)\n", "S\n", "#5\tW2\tS"},
      {"NoParenGivesEmptyWord", kTitle + " none\n", "S\n", "#5\t\tS"},
      {"EmptyNextLineEndsWithTab", kTitle + "(A)\n", "\n", "#5\tA\t"},
      // No ")" : the word stops at the line end, no line break inside.
      {"NoClosingParen", kTitle + "(OPEN\n", "S\n", "#5\tOPEN\tS"},
      {"EmptyWord", kTitle + "()\n", "S\n", "#5\t\tS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        Header("Message", "06/12/95") + "#5 95/06/12\n" + c.title_line + c.next;
    EXPECT_EQ(ScanText(text, "---<<Message"),
              (std::vector<std::string>{c.expected}));
  }
}

TEST(TitleLines, TitleLineAtEndOfFileAddsNothingAndResetsState) {
  const std::string text =
      Header("Other", "06/12/95") + "#5\n" + kTitle + "(A)\n";
  EXPECT_TRUE(ScanText(text, "---<<Other").empty());
  // After it the state is 0: a later title line without header adds none.
  const std::string text2 = Header("Other", "06/12/95") + "#5 a\n" + kTitle +
                            "(A)\n" + "T1\n" + "#6 b\n" + kTitle + "(B)\n" +
                            "T2\n";
  EXPECT_EQ(ScanText(text2, "---<<Other"),
            (std::vector<std::string>{"#5\tA\tT1"}));
}

// A TAB inside a field stays in its field (shown as a blank), and a TAB
// after the number never joins the token: the key found in the list
// selects the message again.
TEST(TitleLines, TabsStayInsideTheirFields) {
  const std::string message = "#8\tHGB01234 95/06/12\n" + kSender +
                              "TARO\tYAMADA\n" + kDocName + "a\tb\n" + "body\n";
  const std::string text = Header("Mail", "06/12/95") + message;
  std::istringstream in(text);
  const auto parts = ScanTitleParts(
      [&in](std::string& piece) {
        if (!std::getline(in, piece)) return false;
        piece += '\n';
        return true;
      },
      "---<<Mail");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].token, "#8");
  EXPECT_EQ(parts[0].who, "TARO\tYAMADA");
  EXPECT_EQ(parts[0].title, "a\tb");
  EXPECT_EQ(TitleListLine(parts[0]), "#8\tTARO YAMADA\ta b");

  std::istringstream again(text);
  std::string shown;
  SelectMessagePieces(
      [&again](std::string& piece) {
        if (!std::getline(again, piece)) return false;
        piece += '\n';
        return true;
      },
      parts[0].token,
      [&shown](std::string_view piece) {
        shown += piece;
        return true;
      });
  EXPECT_EQ(shown, message);
}

TEST(TitleLines, LongLineCutAt127BytesOnACharacterBoundary) {
  std::string subject;
  for (int i = 0; i < 70; ++i) subject += kKanji;  // 140 bytes
  const std::string text = Header("Message", "06/12/95") + "#5 x\n" + kTitle +
                           "(WW)\n" + subject + "\n";
  const auto lines = ScanText(text, "---<<Message");
  ASSERT_EQ(lines.size(), 1u);
  // "#5\tWW\t" is 6 bytes; of the 121 left, 60 whole characters fit.
  EXPECT_EQ(lines[0], "#5\tWW\t" + subject.substr(0, 120));
}

TEST(TitleLines, CutSjisNeverSplitsACharacter) {
  EXPECT_EQ(CutSjis("abc", 127), "abc");
  EXPECT_EQ(CutSjis("a" + kKanji + kKanji, 4), "a" + kKanji);
  EXPECT_EQ(CutSjis("ab" + kKanji, 3), "ab");
  // Half-width katakana is one byte.
  EXPECT_EQ(CutSjis("\xd2\xb0\xd9", 2), "\xd2\xb0");
}

}  // namespace
}  // namespace zv
