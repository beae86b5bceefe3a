// Capture logs that are not clean text are data like any other: the
// rules apply to their bytes, and nothing else is written.
#include <gtest/gtest.h>

#include <string>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scanners.h"

namespace zv::test {
namespace {

std::string Bytes(std::string_view s) { return std::string(s); }

TEST(BadInput, BoardScanTakesTheBytesAsTheyAre) {
  struct Case {
    const char* what;
    std::string log;
    std::string stored;  // after the header lines
  };
  // As C strings both numbers would read "#a" and the second would not
  // start a message (no digits: the bytes are compared).
  const std::string nul_log(
      "#a\0"
      "7 K\r\n#a\0"
      "8 K\r\n",
      16);
  const Case cases[] = {
      {"NUL compared as a byte", nul_log,
       BoardHeader() + nul_log.substr(0, 8) + BoardHeader() +
           nul_log.substr(8)},
      // A stray 0x1A is a byte of the log; only final ones are dropped.
      {"0x1A inside the log", "#1 K\r\n\x1a#2 K\r\nx\x1a\r\n#3 K\r\n\x1a\x1a",
       BoardHeader() + "#1 K\r\n\x1a#2 K\r\nx\x1a\r\n" + BoardHeader() +
           "#3 K\r\n"},
      {"no line end", "#1 K", BoardHeader() + "#1 K"},
      // "#2\rK" has not the shape of "#1 K": it is text of #1.
      {"lone LF and lone CR", "#1 K\nx\ry\n#2\rK\r\n",
       BoardHeader() + "#1 K\r\nx\ry\r\n#2\rK\r\n"},
      {"invalid Shift-JIS", "#1 K\x81\r\n\xff\xfe\x80\r\n",
       BoardHeader() + "#1 K\x81\r\n\xff\xfe\x80\r\n"},
      {"100 KB line", "#1 K" + std::string(100000, '\x82') + "\r\n",
       BoardHeader() + "#1 K" + std::string(100000, '\x82') + "\r\n"},
      {"binary without #", Bytes({"\0\1\2\r\n\3K\n", 8}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanWorkspace ws;
    ws.WriteLog(c.log);
    ASSERT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), "1,T,K,B.ADD,NEW"),
              kScanDone);
    EXPECT_EQ(ws.Acc("B.ADD"), c.stored);
  }
}

TEST(BadInput, LongNumberTokenIsKeptWhole) {
  // A token longer than the 63 bytes of the design is compared whole.
  ScanWorkspace ws;
  const std::string number = "#" + std::string(100, '5');
  ws.WriteLog(number + "0 K\r\n" + number + "1 K\r\n" + number + " K\r\n");
  ScanReport report;
  ASSERT_EQ(
      ExtractBoardMessages(ws.setup, ws.Log(), "1,T,K,B.ADD,ADD", &report),
      kScanDone);
  EXPECT_EQ(report.stored, 2u);
  ASSERT_EQ(
      ExtractBoardMessages(ws.setup, ws.Log(), "1,T,K,B.ADD,ADD", &report),
      kScanDone);
  // Held whole: the two messages again; the third line, not greater
  // than the second, is its text.
  EXPECT_EQ(report.stored, 0u);
  EXPECT_EQ(report.skipped, 2u);
}

}  // namespace
}  // namespace zv::test
