// The scans of a log of several read buffers against the plain model of
// the rules (the fuzzer's): the fast passes over the buffers must store
// exactly the bytes that reading piece by piece stores.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "extraction/core/scan_fixture.h"
#include "extraction/core/scan_fuzz_case.h"

namespace zv::test {
namespace {

// Mail displays, board messages, prompts, messages read again, long
// lines with "#" and a prompt's lead byte where a piece starts, lone
// LFs, lone CRs and stray 0x1A bytes, with numbers that climb past
// every digit count.
std::string OracleLog(std::size_t size) {
  std::uint64_t state = 77;
  auto next = [&state](std::uint32_t below) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state >> 33) % below;
  };
  const std::string ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r\r\n"};
  auto end = [&] { return ends[next(5)]; };
  std::string log;
  std::string last;
  std::uint64_t number = 1;
  while (log.size() < size) {
    std::string block;
    const std::uint32_t kind = next(12);
    const std::string n = "#" + std::to_string(number);
    number += 1 + next(3) * next(40);
    if (kind < 4) {
      block = n + " 95/06/12" + end() + "subject" + end() +
              (next(4) ? kSender : "x") + "ZV1" + end();
    } else if (kind < 8) {
      block = n + (next(2) ? " K " : " t ") + "title" + end();
    } else if (kind == 8) {
      std::string line(300 + next(200), 'x');
      line[127] = '#';
      line[254] = kPromptCommand[0];
      block = line + end();
    } else if (kind == 9) {
      block = last;
    } else if (kind == 10) {
      block = "#0 quoted\x1a" + end() + "a\rb" + end();
    }
    for (std::uint32_t i = next(6); i > 0; --i)
      block += std::string(next(90), 'b') + (next(9) ? "K" : "") + end();
    block += (next(2) ? kPromptNumber : kPromptCommand) + end();
    if (kind < 8) last = block;
    log += block;
  }
  return log + "\x1a";
}

TEST(ScanOracle, ScansOfAManyBufferLogMatchTheModel) {
  const std::string log = OracleLog(1200 * 1000);
  // Some of the log is stored already.
  const std::string stored = MailHeader() + log.substr(0, 20000);
  struct Scan {
    int (*run)(const ScanSetup&, std::string_view, std::string_view,
               ScanReport*);
    std::string entry;
    std::string keyword;
    std::string header;
    bool board;
  };
  const Scan scans[] = {
      {&ExtractMail, "T," + kSender + ",A.ADD,", kSender, MailHeader(), false},
      {&ExtractBoardMessages, "1,T,K,A.ADD,", "K", BoardHeader(), true},
      {&ExtractOtherMessages, "1,T,K,A.ADD,", "K", OtherHeader(), false}};
  for (const Scan& scan : scans) {
    for (const bool fresh : {true, false}) {
      SCOPED_TRACE(scan.header + (fresh ? " NEW" : " ADD"));
      ScanWorkspace ws;
      ws.WriteLog(log);
      ws.WriteAcc("A.ADD", stored);
      ASSERT_EQ(scan.run(ws.setup, ws.Log(),
                         scan.entry + (fresh ? "NEW" : "ADD"), nullptr),
                kScanDone);
      const std::string index = model::IndexBytes(stored);
      std::string header = scan.header;
      header.replace(header.size() - 2, 2, "\n");
      const std::string added = model::Scan(
          log, scan.keyword, header, scan.board, fresh ? nullptr : &index);
      const std::string expected =
          fresh ? added : stored + model::LineEndBefore(stored) + added;
      const std::string got = ws.Acc("A.ADD");
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
    }
  }
}

}  // namespace
}  // namespace zv::test
