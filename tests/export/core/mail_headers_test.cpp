/*
 * Checks how mail header fields are encoded, quoted and folded, how replies are tied to the
 * messages they answer, and what an mbox needs at its end before more is added. The header tests
 * build a field, split it into lines and measure each one; for encoded text they also undo the
 * base64 and compare it with the input. The thread test feeds one ThreadIndex message by message,
 * so each expected chain depends on the ones added before it.
 */
#include <gtest/gtest.h>

#include <regex>

#include "export/core/header_words.h"
#include "export/core/mail_targets.h"
#include "export/core/mail_threads.h"

namespace zv {
namespace {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::vector<std::string> Lines(const std::string& field) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < field.size()) {
    const std::size_t end = field.find('\n', at);
    lines.push_back(field.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The text of the encoded words of a field, base64 undone.
std::string Base64Decoded(const std::string& b64) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : b64) {
    if (c == '=') break;
    // Six bits come in per character and eight go out per byte; count is what still waits. For
    // "QUI=" it goes to 12 (gives 'A', 4 left), then to 10 (gives 'B', 2 left), and "=" ends it.
    // Bits already used stay higher up, and the 0xFF mask cuts them off.
    bits = (bits << 6) | static_cast<unsigned>(alphabet.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

TEST(HeaderWords, EncodedWordsHoldWholeCharactersWithinTheLimits) {
  const std::regex word(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)");
  const std::string texts[] = {
      "=?UTF-8?B?abc?= ﾃｽﾄ",
      "=?UTF-8?B?abc?=",
      "例会の「お知らせ」",
      Repeat("あいうえお", 30),
      "x" + Repeat("漢", 50),  // words that do not start on a 3-byte step
      Repeat("𠀋", 20),        // four-byte characters
      "tab\uFFFD"
      "and  two blanks",
      " leading blank",
  };
  for (const std::string& text : texts) {
    ASSERT_TRUE(NeedsEncodedWords(text)) << text;
    for (const std::string_view name : {"Subject", "X-Zorvik-Entry"}) {
      const std::string field = TextField(name, text);
      ASSERT_TRUE(field.starts_with(std::string(name) + ": ")) << field;
      // Gathered from the encoded words alone, over all lines of the field, so a piece left as
      // plain text, such as the "x" before the kanji, would be missing in the final comparison.
      std::string decoded;
      for (const std::string& line : Lines(field)) {
        EXPECT_LE(line.size(), kHeaderLineMax) << line;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), word);
             it != std::sregex_iterator(); ++it) {
          EXPECT_LE(it->length(), static_cast<long>(kEncodedWordMax)) << line;
          const std::string piece = Base64Decoded((*it)[1]);
          // Each word starts on a character: never a UTF-8 trail byte.
          EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80u) << line;
          decoded += piece;
        }
      }
      EXPECT_EQ(decoded, text) << field;
    }
  }
}

TEST(HeaderWords, PlainAsciiStaysReadableAndFolds) {
  EXPECT_EQ(TextField("Subject", "Re: meeting"), "Subject: Re: meeting\n");
  EXPECT_EQ(TextField("Subject", ""), "Subject: \n");
  const std::string words = Repeat("word ", 30) + "end";
  const std::string folded = TextField("Subject", words);
  EXPECT_GT(Lines(folded).size(), 1u);
  std::string unfolded;
  for (const std::string& line : Lines(folded)) {
    EXPECT_LE(line.size(), kHeaderLineMax) << line;
    // Unfolding removes only the line breaks: the blank that opens a continuation line is one of
    // the text's own, so joining the lines must give back all 153 characters.
    unfolded += line;
  }
  EXPECT_EQ(unfolded, "Subject: " + words);
  // One word longer than a line cannot fold: it is encoded instead.
  const std::string url = "http://" + Repeat("x", 90);
  for (const std::string& line : Lines(TextField("Subject", url)))
    EXPECT_LE(line.size(), kHeaderLineMax) << line;
}

// The name decides the form: an empty one leaves the bare address, plain words stand as they are,
// a comma or parentheses bring quotes, and a name that begins like an encoded word is encoded
// itself, or a mail reader could take it for one.
TEST(HeaderWords, MailboxesQuoteOrEncodeTheName) {
  EXPECT_EQ(MailboxField("From", "", "unknown@bbs.invalid"),
            "From: unknown@bbs.invalid\n");
  EXPECT_EQ(MailboxField("From", "Taro Yamada", "GCA01234@bbs.invalid"),
            "From: Taro Yamada <GCA01234@bbs.invalid>\n");
  EXPECT_EQ(MailboxField("From", "Yamada, Taro (x)", "a@bbs.invalid"),
            "From: \"Yamada, Taro (x)\" <a@bbs.invalid>\n");
  const std::string encoded = MailboxField("From", "=?x?", "a@bbs.invalid");
  EXPECT_TRUE(encoded.starts_with("From: =?UTF-8?B?")) << encoded;
  const std::string long_name =
      MailboxField("From", Repeat("山田", 30), "PXA88975@bbs.invalid");
  for (const std::string& line : Lines(long_name))
    EXPECT_LE(line.size(), kHeaderLineMax) << line;
  EXPECT_TRUE(long_name.ends_with(" <PXA88975@bbs.invalid>\n")) << long_name;
}

// Each id has 52 characters, so two with a blank between them would take 105; one id per line is
// expected, none of them cut. The substr(1) below drops the blank that marks a continuation line.
TEST(HeaderWords, IdsFoldBetweenIdsOnly) {
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i)
    ids.push_back("<" + std::string(32, static_cast<char>('a' + i)) +
                  ".board@bbs.invalid>");
  const std::string field = IdsField("References", ids);
  const std::vector<std::string> lines = Lines(field);
  ASSERT_EQ(lines.size(), ids.size());
  EXPECT_EQ(lines[0], "References: " + ids[0]);
  for (std::size_t i = 1; i < ids.size(); ++i)
    EXPECT_EQ(lines[i].substr(1), ids[i]);
}

TEST(MailThreads, ReplyMarksOfEveryWidth) {
  struct Case {
    std::string subject, base;
    bool reply;
  };
  const Case cases[] = {
      {"Re:件名", "件名", true},
      {"RE: 件名", "件名", true},
      {"re:件名 ", "件名", true},
      {"ＲＥ：件名", "件名", true},
      {"Ｒｅ：　Ｒｅ：件名", "件名", true},
      {"Re:RE:Ｒｅ: 件名", "件名", true},
      {"件名", "件名", false},
      {"Retry: 件名", "Retry: 件名", false},
      {"RE#615 件名", "RE#615 件名", false},
      {"Re:", "", true},
  };
  for (const Case& c : cases) {
    // Marks are taken off until none is left, so "Re:RE:Ｒｅ: 件名" gives "件名". The letters need a
    // colon after them: "RE#615 件名" stays whole here, and its number is read by AnsweredNumber.
    const ReplySubject s = SplitReplySubject(c.subject);
    EXPECT_EQ(s.base, c.base) << c.subject;
    EXPECT_EQ(s.reply, c.reply) << c.subject;
  }
  struct Number {
    std::string title;
    std::optional<std::string> number;
  };
  // The number comes out in ASCII digits without leading zeros, so "Ｒｅ＃６１５" and "RE#0615" both
  // give "615".
  const Number numbers[] = {
      {"RE#615 電池", "615"},  {"re#615", "615"},
      {"Ｒｅ＃６１５", "615"}, {"　RE#0615 x", "615"},
      {"RE#", std::nullopt},   {"RE:#615", std::nullopt},
      {"#615", std::nullopt},  {"電池 RE#615", std::nullopt},
  };
  for (const Number& n : numbers)
    EXPECT_EQ(AnsweredNumber(n.title), n.number) << n.title;
}

TEST(MailThreads, RepliesFindTheLatestEarlierMessageOfTheirEntry) {
  ThreadIndex index;
  const auto add = [&](const std::string& entry, const std::string& token,
                       const std::string& title, const std::string& id,
                       bool numbered = false) {
    // Links is asked before Add, so it sees earlier messages only; its answer goes into Add, where
    // later replies pick up the chain.
    const ThreadLinks links = index.Links(entry, numbered, token, title, id);
    index.Add(entry, token, title, id, links);
    return links.references;
  };
  using Ids = std::vector<std::string>;
  // A reply before anything it could answer answers nothing.
  EXPECT_EQ(add("mail:1", "#1", "Re:例会", "<a>"), Ids{});
  EXPECT_EQ(add("mail:1", "#2", "例会", "<b>"), Ids{});
  EXPECT_EQ(add("mail:1", "#3", "Re:例会", "<c>"), Ids{"<b>"});
  // The latest message on this subject is <c>, so the chain is the references of <c>, here <b>,
  // and then <c> itself.
  EXPECT_EQ(add("mail:1", "#4", "ＲＥ：例会", "<d>"), (Ids{"<b>", "<c>"}));
  // Another entry's messages are not its thread.
  EXPECT_EQ(add("mail:2", "#1", "Re:例会", "<e>"), Ids{});
  // The same message again (stored twice) is never its own parent.
  EXPECT_EQ(add("mail:1", "#5", "ＲＥ：例会", "<d>"), Ids{});
  // Adding <d> again without links has not replaced its first chain: <b> and <c> are still there.
  EXPECT_EQ(add("mail:1", "#6", "Re:例会", "<f>"), (Ids{"<b>", "<c>", "<d>"}));

  // Boards: "RE#n" follows the number, in numbered entries only.
  EXPECT_EQ(add("board:1", "#615", "電池", "<p>", true), Ids{});
  EXPECT_EQ(add("board:1", "#620", "RE#615 電池", "<q>", true), Ids{"<p>"});
  EXPECT_EQ(add("board:1", "#621", "RE#619 電池", "<r>", true), Ids{});
  // Only <p> has the base "電池". The titles of <q> and <r> carry no colon mark and are their own
  // base, so these later messages do not match.
  EXPECT_EQ(add("board:1", "#622", "Re:電池", "<s>", true), Ids{"<p>"});
  EXPECT_EQ(add("mail:1", "#7", "RE#2 例会", "<t>"), Ids{});
}

TEST(MailTargets, AnMboxEndsItsLastMessageBeforeMoreAreAppended) {
  struct Case {
    std::string tail, needed;
  };
  // What is needed completes a blank line after the last message. CR LF counts as a line end, yet
  // the bytes added are bare line feeds; an empty file needs nothing.
  const Case cases[] = {
      {"", ""},      {"b\n\n", ""}, {"\r\n\r\n", ""},
      {"b", "\n\n"}, {"b\n", "\n"}, {"b\r\n", "\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MboxEndNeeded(c.tail), c.needed) << c.tail;
}

}  // namespace
}  // namespace zv
