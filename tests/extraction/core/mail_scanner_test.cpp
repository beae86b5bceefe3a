// The mail scan: the third-line rule, the order of number lines, the
// store modes and the accumulation file it writes, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scan_session.h"
#include "extraction/core/scanners.h"
#include "store/core/message_identity.h"

namespace zv::test {
namespace {

const std::string kTitle(sjis::kDefaultMailTitle);

std::string MailEntry(std::string_view mode = "ADD") {
  return kTitle + "," + kSender + ",MAILyymm.ADD," + std::string(mode);
}

// A mail display of the service: number line, subject, sender line.
std::string Mail(std::string_view number, std::string_view body = "body") {
  return std::string(number) + " 95/06/12 subject\r\n" + "Subject\r\n" +
         kSender + "ZV00001\r\n" + std::string(body) + "\r\n";
}

struct MailScan : ::testing::Test {
  int Run(std::string_view mode = "ADD") {
    return ExtractMail(ws.setup, ws.Log(), MailEntry(mode), &report);
  }
  ScanWorkspace ws;
  ScanReport report;
};

TEST_F(MailScan, StoresMatchingMailBehindHeaderLines) {
  ws.WriteLog("preamble\r\n#1 x\r\n" + kPromptNumber + " >\r\n" + Mail("#2") +
              kPromptCommand + "?\r\n" + "#3 no keyword\r\nline2\r\nline3\r\n" +
              Mail("#4", "last"));
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"),
            MailHeader() + Mail("#2") + MailHeader() + Mail("#4", "last"));
  EXPECT_EQ(report.accumulation_path, ws.dir.File("acc/MAIL9506.ADD"));
  EXPECT_EQ(report.stored, 2u);
  EXPECT_EQ(report.skipped, 0u);
  EXPECT_EQ(MailHeader().size(), 53u + 2);
}

TEST_F(MailScan, KeywordMustStandInTheThirdLine) {
  const std::string in_second = "#1 a\r\n" + kSender + "\r\nthird\r\n";
  const std::string too_short =
      "#2 b\r\nsecond\r\n" + kPromptNumber + "\r\n" + kSender + "\r\n";
  const std::string in_first = "#3 " + kSender + "\r\nx\r\ny\r\n";
  ws.WriteLog(in_second + too_short + in_first);
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), "");
}

TEST_F(MailScan, LongFirstLineCountsAsThreePieces) {
  // 300 characters: pieces of 127, 127 and 46 plus the line end, so the
  // third piece is the message's third line, and the text line after it
  // is its fourth.
  auto long_line = [](std::string_view number, std::string_view tail) {
    const std::string head = std::string(number) + " ";
    return head + std::string(254 - head.size(), 'a') + std::string(tail) +
           std::string(46 - tail.size(), 'c');
  };
  const std::string unmatched = long_line("#1", "");
  const std::string matched = long_line("#2", kSender);
  ASSERT_EQ(matched.size(), 300u);
  ws.WriteLog(unmatched + "\r\n" + kSender + "\r\n" + kPromptNumber + "\r\n" +
              matched + "\r\nsecond\r\n" + kPromptCommand + "\r\n");
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), MailHeader() + matched + "\r\nsecond\r\n");
}

// Inside a message, a number line starts the next one when it is
// greater than the message's own number and of its shape.
TEST_F(MailScan, NumberLinesAreOrderedByValue) {
  struct Case {
    std::string stored;
    std::string next;
    bool starts;  // by the order
  };
  const std::string nines = "#" + std::string(25, '9');  // beyond 64 bits
  const Case cases[] = {
      // Digits after both "#": by value, any length.
      {"#9", "#10", true},
      {"#5", "#50", true},
      {"#123", "#1000", true},
      {"#9999", "#10000", true},
      {"#123", "#124", true},
      {"#123", "#2", false},
      {"#123", "#13", false},
      {"#123", "#12", false},
      {"#123", "#123", false},
      {"#123", "#0123", false},    // leading zeros ignored: equal
      {"#123", "#123abc", false},  // the value is the digit run's
      {"#12", "#123abc", true},
      {"#007", "#8", true},
      {"#8", "#007", false},
      // Runs about eight digits long, ended by the bytes beside the
      // digits ("/" and ":").
      {"#12345678", "#123456789", true},
      {"#99999999", "#100000000", true},
      {"#1234567", "#12345678/", true},
      {"#123456789", "#12345678:", false},
      {"#123456789012", "#123456789013", true},
      {"#123456789013", "#123456789012x", false},
      {nines, "#1" + std::string(25, '0'), true},
      {nines, "#" + std::string(24, '9'), false},
      // Otherwise the bytes over the stored length, unsigned.
      {"#5", "#\xff", true},
      {"#5", "#a", true},
      {"#a", "#5", false},
      {"#abc", "#abd", true},
      {"#abc", "#ab", false},  // ends within the compared bytes
      {"#5", "#", false},      // "# " is below "#5"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + " then " + c.next);
    ws.WriteLog(Mail(c.stored) + Mail(c.next));
    ASSERT_EQ(Run("NEW"), kScanDone);
    // Where the shapes differ ("#12" and "#123abc", "#5" and "#a") the
    // second line is text of the first message, whatever the order.
    const bool shaped = NumberLineShape(c.stored) == NumberLineShape(c.next);
    const std::string expected =
        c.starts && shaped
            ? MailHeader() + Mail(c.stored) + MailHeader() + Mail(c.next)
            : MailHeader() + Mail(c.stored) + Mail(c.next);
    EXPECT_EQ(ws.Acc("MAIL9506.ADD"), expected);
  }
}

TEST_F(MailScan, NumbersFromOneUpwardAreAllStoredOnce) {
  // Past #9 and #99 every number still follows the one before; a mail
  // read again after a prompt starts nothing.
  std::string log;
  std::string expected;
  for (int n = 1; n <= 120; ++n) {
    log += Mail("#" + std::to_string(n));
    expected += MailHeader() + Mail("#" + std::to_string(n));
  }
  log += kPromptCommand + "\r\n" + Mail("#50") + Mail("#121");
  expected += MailHeader() + Mail("#121");
  ws.WriteLog(log);
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), expected);
  EXPECT_EQ(report.stored, 121u);
  ASSERT_EQ(Run(), kScanDone);  // a second run adds nothing
  EXPECT_EQ(report.stored, 0u);
  // Nothing stored, the last stored number stays #0: #50 read again
  // starts a message, which the index holds.
  EXPECT_EQ(report.skipped, 122u);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), expected);
}

TEST_F(MailScan, HashLinesInsideAStoredMessage) {
  // "#0 quoted" is not greater than #7 and stays in the message; "#8 ..."
  // is greater, ends it and starts a message without the keyword.
  ws.WriteLog(Mail("#7", "#0 quoted") + "#8 next\r\nx\r\ny\r\n");
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), MailHeader() + Mail("#7", "#0 quoted"));
}

TEST_F(MailScan, MessageTwiceInOneLogIsStoredOnce) {
  ws.WriteLog(Mail("#9") + kPromptNumber + "\r\n" + Mail("#9"));
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), MailHeader() + Mail("#9"));
}

TEST_F(MailScan, NumbersOfTheirOwnAreWholeIdentities) {
  // #1 and #12 stored (no listing position: the number is the mail's):
  // #10, #100 and #123 are new, #12 is skipped.
  const std::string before =
      MailHeader() + Mail("#1") + MailHeader() + Mail("#12");
  ws.WriteAcc("MAIL9506.ADD", before);
  ws.WriteLog(Mail("#10") + Mail("#12") + Mail("#100") + Mail("#123"));
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), before + MailHeader() + Mail("#10") +
                                        MailHeader() + Mail("#100") +
                                        MailHeader() + Mail("#123"));
  EXPECT_EQ(report.stored, 3u);
  EXPECT_EQ(report.skipped, 1u);
  auto line = [&](std::string_view number) {
    return KeyText(FirstLinesKey(std::string(number) + " 95/06/12 subject",
                                 "Subject", kSender + "ZV00001")) +
           "\r\n";
  };
  EXPECT_EQ(ws.dir.Read("work/MAIL.IDX"), line("#1") + line("#12"));
}

TEST_F(MailScan, SecondRunAddsNothing) {
  ws.WriteLog(Mail("#1") + Mail("#2") + kPromptCommand + "\r\n");
  ASSERT_EQ(Run(), kScanDone);
  const std::string first = ws.Acc("MAIL9506.ADD");
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), first);
  EXPECT_EQ(report.stored, 0u);
  EXPECT_EQ(report.skipped, 2u);
}

TEST_F(MailScan, StoreModes) {
  // Empty log, no accumulation file yet: ADD creates it empty.
  ws.WriteLog("");
  ASSERT_EQ(Run("ADD"), kScanDone);
  EXPECT_TRUE(ws.HasAcc("MAIL9506.ADD"));
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), "");
  // NEW without a match empties a file that held messages.
  ws.WriteAcc("MAIL9506.ADD", MailHeader() + Mail("#1"));
  ws.WriteLog("nothing\r\n");
  ASSERT_EQ(Run("NEW"), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), "");
  // NEW never skips: the same message is written anew.
  ws.WriteLog(Mail("#1"));
  ASSERT_EQ(Run("NEW"), kScanDone);
  ASSERT_EQ(Run("NEW"), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), MailHeader() + Mail("#1"));
  // Only "NEW" exactly: "new" appends (and skips the stored #1).
  ws.WriteLog(Mail("#1") + Mail("#2"));
  ASSERT_EQ(Run("new"), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"),
            MailHeader() + Mail("#1") + MailHeader() + Mail("#2"));
}

// A file edited by hand lost its last line end: the header was glued
// onto the last line, which then dropped out of that message's display.
TEST_F(MailScan, HeaderStartsALineAfterATextWithoutItsLineEnd) {
  struct Case {
    const char* name;
    std::string before;  // the file's bytes before the scan
    std::string between;
  };
  const std::string stored = MailHeader() + Mail("#1");
  const Case cases[] = {
      {"line end", stored, ""},
      {"lone LF", MailHeader() + "#1\nbody\n", ""},
      {"cut off", stored.substr(0, stored.size() - 2), "\r\n"},
      {"lone CR", stored.substr(0, stored.size() - 1), "\r\n"},
      {"final 0x1A", stored + "\x1a\x1a", ""},
      {"0x1A after a cut line", stored.substr(0, stored.size() - 2) + "\x1a",
       "\r\n"},
      {"only 0x1A", "\x1a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ws.WriteAcc("MAIL9506.ADD", c.before);
    ws.WriteLog(Mail("#2"));
    ASSERT_EQ(Run(), kScanDone);
    EXPECT_EQ(ws.Acc("MAIL9506.ADD"),
              c.before + c.between + MailHeader() + Mail("#2"));
  }
  // Nothing to store: the file stays as it was.
  const std::string cut = stored.substr(0, stored.size() - 2);
  ws.WriteAcc("MAIL9506.ADD", cut);
  ws.WriteLog(Mail("#1"));
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), cut);
}

TEST_F(MailScan, NoAccumulationFileMeansNothingStoredYet) {
  // A stale index of an earlier scan must not make messages count.
  ws.dir.Write("work/MAIL.IDX", "#1\r\n");
  ws.WriteLog(Mail("#1"));
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), MailHeader() + Mail("#1"));
  EXPECT_EQ(ws.dir.Read("work/MAIL.IDX"), "");
}

TEST_F(MailScan, ProgressEndsAtTheLogSize) {
  const std::string log = Mail("#1") + std::string(600 * 1024, 'x');
  ws.WriteLog(log);
  std::vector<std::uint64_t> seen;
  ws.setup.progress = [&](std::uint64_t read, std::uint64_t total) {
    EXPECT_EQ(total, log.size());
    EXPECT_LE(read, total);
    seen.push_back(read);
  };
  ASSERT_EQ(Run(), kScanDone);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back(), log.size());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
}  // namespace zv::test
