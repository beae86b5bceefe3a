// The board scan (keyword in the number line) and the other scan (the
// mail scan's third-line rule under its own header and index).
#include <gtest/gtest.h>

#include <string>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scanners.h"
#include "store/core/message_identity.h"

namespace zv::test {
namespace {

// Writes a capture log and sometimes an earlier accumulation file into a scratch workspace, runs
// one scan over them, and compares the resulting file byte for byte with headers and messages
// joined by hand. The scan's counts and its index file in the work directory are checked too.
// Several tests scan again in the same workspace, because what one scan stored decides what the
// next one skips.
const std::string kKeyword(sjis::kDefaultBoardKeyword);

// Joins the five comma-separated fields of an entry line: sequence number, title, keyword, file
// template, mode.
std::string Entry(std::string_view keyword, std::string_view file,
                  std::string_view mode) {
  return "0001," + std::string(sjis::kDefaultBoardTitle) + "," +
         std::string(keyword) + "," + std::string(file) + "," +
         std::string(mode);
}

// GoogleTest builds a new fixture for each test, so files carry over between Run calls of one test
// but not between tests.
struct BoardScan : ::testing::Test {
  int Run(std::string_view keyword = kKeyword,
          std::string_view file = "MSG0yymm.ADD",
          std::string_view mode = "ADD") {
    return ExtractBoardMessages(ws.setup, ws.Log(), Entry(keyword, file, mode),
                                &report);
  }
  ScanWorkspace ws;
  // Each Run sets the counts anew instead of adding to them: skipped goes 1, 1, 0 over three runs
  // in EachEntryTestsAgainstItsOwnFile.
  ScanReport report;
};

TEST_F(BoardScan, StoresFromTheNumberLineThatHoldsTheKeyword) {
  const std::string one = "#10 " + kKeyword + " one\r\nbody\r\n";
  const std::string later = "#11 plain\r\n" + kKeyword + "\r\n";
  const std::string single = "#12 " + kKeyword + "\r\n";
  const std::string last = "#13 " + kKeyword + "\r\nmore\r\n";
  // The prompt line ends #12, so "after prompt" belongs to no message and must not show up in the
  // file.
  ws.WriteLog("before\r\n" + one + later + single + kPromptNumber + "\r\n" +
              "after prompt\r\n" + last);
  ASSERT_EQ(Run(), kScanDone);
  // #11 lacks the keyword in its number line: it ends #10 and is not
  // stored; #12 is one line long.
  EXPECT_EQ(ws.Acc("MSG09506.ADD"), BoardHeader() + one + BoardHeader() +
                                        single + BoardHeader() + last);
  EXPECT_EQ(report.stored, 3u);
  EXPECT_EQ(BoardHeader().size(), 56u + 2);
}

TEST_F(BoardScan, EachEntryTestsAgainstItsOwnFile) {
  ws.WriteAcc("A9506.ADD", BoardHeader() + "#12 " + kKeyword + "\r\n");
  // The number counts only up to the slash, so "#12/05" here holds back the log's "#12".
  ws.WriteAcc("B9506.ADD", BoardHeader() + "#12/05 other\r\n");
  ws.WriteLog("#12 " + kKeyword + " other\r\n");
  ASSERT_EQ(Run(kKeyword, "Ayymm.ADD"), kScanDone);
  EXPECT_EQ(report.skipped, 1u);
  ASSERT_EQ(Run("other", "Byymm.ADD"), kScanDone);
  EXPECT_EQ(report.skipped, 1u);
  ASSERT_EQ(Run("zzz", "Cyymm.ADD"), kScanDone);
  EXPECT_EQ(report.skipped, 0u);
  // The last entry's file does not exist, so the index is empty; keys left from the A or B file
  // would show here.
  EXPECT_EQ(ws.dir.Read("work/MSG.IDX"), "");
  EXPECT_EQ(ws.Acc("B9506.ADD"), BoardHeader() + "#12/05 other\r\n");
}

TEST_F(BoardScan, NumbersCrossingADigitAndWholeTokens) {
  // #9999 to #10000 goes on by value; #1 in the file holds back only #1.
  const std::string before = BoardHeader() + "#1 " + kKeyword + "\r\n";
  ws.WriteAcc("MSG09506.ADD", before);
  std::string log;
  std::string expected = before;
  // Compared as text, "#10000" would sort below "#9999" and be taken for body; a prefix match on
  // the stored "#1" would hold back #10000 and #10001.
  for (const char* n : {"#1", "#9998", "#9999", "#10000", "#10001"}) {
    log += std::string(n) + " " + kKeyword + "\r\nbody\r\n";
    if (std::string_view(n) != "#1")
      expected += BoardHeader() + n + " " + kKeyword + "\r\nbody\r\n";
  }
  ws.WriteLog(log + "#10 " + kKeyword + "\r\n");  // below #10001: body
  expected += "#10 " + kKeyword + "\r\n";
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(ws.Acc("MSG09506.ADD"), expected);
  EXPECT_EQ(report.stored, 4u);
  EXPECT_EQ(report.skipped, 1u);
  ASSERT_EQ(Run(), kScanDone);
  EXPECT_EQ(report.stored, 0u);
  EXPECT_EQ(ws.Acc("MSG09506.ADD"), expected);
}

TEST_F(BoardScan, NewThenAddOnTheSameTemplate) {
  ws.WriteAcc("MSG09506.ADD", "old content\r\n");
  ws.WriteLog("#1 " + kKeyword + " a\r\n#2 x\r\n#3 " + kKeyword + " x\r\n");
  ASSERT_EQ(Run(kKeyword, "MSG0yymm.ADD", "NEW"), kScanDone);
  // Both #2 and #3 hold "x", but the NEW run has already stored #3, so only #2 is added, and it
  // lands after #3.
  ASSERT_EQ(Run("x", "MSG0yymm.ADD", "ADD"), kScanDone);
  EXPECT_EQ(report.stored, 1u);
  EXPECT_EQ(report.skipped, 1u);
  EXPECT_EQ(ws.Acc("MSG09506.ADD"),
            BoardHeader() + "#1 " + kKeyword + " a\r\n" + BoardHeader() +
                "#3 " + kKeyword + " x\r\n" + BoardHeader() + "#2 x\r\n");
}

TEST(OtherScan, UsesTheThirdLineRuleUnderItsOwnHeaderAndIndex) {
  ScanWorkspace ws;
  const std::string keyword(sjis::kDefaultOtherKeyword);
  const std::string entry = "0000," + std::string(sjis::kDefaultOtherTitle) +
                            "," + keyword + ",OTH0yymm.ADD,ADD";
  const std::string old = "#3 t\r\nl2\r\n" + keyword + "\r\n";
  const std::string stored = "#4 t\r\nl2\r\n" + keyword + "\r\nl4\r\n";
  // The stored #3 has a body line that the log's copy lacks; it is still skipped, since the key
  // comes from the first three lines.
  ws.WriteAcc("OTH09506.ADD", OtherHeader() + old + "old body\r\n");
  ws.WriteLog(old + kPromptCommand + "\r\n" + "#9 " + keyword +
              "\r\nl2\r\nl3\r\n" + kPromptCommand + "\r\n" + stored);
  ScanReport report;
  ASSERT_EQ(ExtractOtherMessages(ws.setup, ws.Log(), entry, &report),
            kScanDone);
  // #3 is stored already; #9 holds the keyword in its first line only.
  const std::string expected =
      OtherHeader() + old + "old body\r\n" + OtherHeader() + stored;
  EXPECT_EQ(ws.Acc("OTH09506.ADD"), expected);
  EXPECT_EQ(report.skipped, 1u);
  EXPECT_EQ(report.stored, 1u);
  const std::string k3 = KeyText(FirstLinesKey("#3 t", "l2", keyword)) + "\r\n";
  const std::string k4 = KeyText(FirstLinesKey("#4 t", "l2", keyword)) + "\r\n";
  // The index lists what the file held before this scan added to it, so #4 is missing until the
  // next run.
  EXPECT_EQ(ws.dir.Read("work/OTH.IDX"), k3);

  ASSERT_EQ(ExtractOtherMessages(ws.setup, ws.Log(), entry, &report),
            kScanDone);
  EXPECT_EQ(ws.Acc("OTH09506.ADD"), expected);
  EXPECT_EQ(report.skipped, 2u);
  EXPECT_EQ(ws.dir.Read("work/OTH.IDX"), k3 + k4);
}

}  // namespace
}  // namespace zv::test
