// The mail scan: the third-line rule, the order of number lines, the
// store modes and the accumulation file it writes, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scanners.h"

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

TEST_F(MailScan, NumberLinesAreComparedAsBytesOverTheStoredLength) {
  struct Case {
    const char* stored;
    const char* next;
    bool starts;
  };
  const Case cases[] = {
      {"#123", "#1000", false},  // "#100" < "#123"
      {"#123", "#2", true},     {"#123", "#13", true},
      {"#123", "#124", true},   {"#123", "#123", false},
      {"#123", "#12", false},  // ends within the compared bytes
      {"#5", "#59", false},     {"#5", "#6", true},
      {"#9", "#10", false},   // characters, not numeric value
      {"#5", "#\xff", true},  // bytes are unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " then " + c.next);
    ws.WriteLog(Mail(c.stored) + Mail(c.next));
    ASSERT_EQ(Run("NEW"), kScanDone);
    const std::string expected =
        c.starts ? MailHeader() + Mail(c.stored) + MailHeader() + Mail(c.next)
                 : MailHeader() + Mail(c.stored) + Mail(c.next);
    EXPECT_EQ(ws.Acc("MAIL9506.ADD"), expected);
  }
}

TEST_F(MailScan, NumbersEqualOverTheStoredLengthStartNoMessage) {
  std::string log = Mail("#5");
  for (char d = '0'; d <= '9'; ++d) log += Mail(std::string("#5") + d);
  ws.WriteLog(log + kPromptCommand + "\r\n" + Mail("#50"));
  ASSERT_EQ(Run(), kScanDone);
  // After a prompt the #50 line still starts nothing: not greater than #5.
  std::string expected = MailHeader() + Mail("#5");
  for (char d = '0'; d <= '9'; ++d) expected += Mail(std::string("#5") + d);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"), expected);
  EXPECT_EQ(report.stored, 1u);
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

TEST_F(MailScan, IndexTokenMatchesAsPrefix) {
  ws.WriteAcc("MAIL9506.ADD", MailHeader() + Mail("#12"));
  ws.WriteLog(Mail("#123") + Mail("#2"));
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MAIL9506.ADD"),
            MailHeader() + Mail("#12") + MailHeader() + Mail("#2"));
  EXPECT_EQ(report.stored, 1u);
  EXPECT_EQ(report.skipped, 1u);
  EXPECT_EQ(ws.dir.Read("work/MAIL.IDX"), "#12\r\n");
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
