// Every message a log shows is stored once, whole: on logs whose truth
// is known, dated runs store exactly the messages shown, each the first
// time it is shown, and a second pass adds nothing; and the cases that
// decide what is "the same message".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extraction/core/index_cache.h"
#include "extraction/core/scan_fixture.h"
#include "extraction/core/scanners.h"
#include "extraction/core/truth_logs.h"

namespace zv::test {
namespace {

using ScanFunction = int (*)(const ScanSetup&, std::string_view,
                             std::string_view, ScanReport*);
const ScanFunction kScans[] = {&ExtractMail, &ExtractBoardMessages,
                               &ExtractOtherMessages};

// One dated run of every entry per log; the reports' stored counts.
std::uint64_t RunDays(ScanWorkspace& ws, const TruthLogs& truth) {
  std::uint64_t stored = 0;
  for (std::size_t day = 0; day < truth.logs.size(); ++day) {
    ws.WriteLog(truth.logs[day]);
    ws.setup.system_date = truth.dates[day];
    for (std::size_t e = 0; e < truth.entries.size(); ++e) {
      ScanReport report;
      EXPECT_EQ(kScans[e](ws.setup, ws.Log(), truth.entries[e].entry, &report),
                kScanDone);
      stored += report.stored;
    }
  }
  return stored;
}

TEST(Identity, KeyTextIsTheDigestInLowercaseHexHighHalfFirst) {
  // The lines of the index files: what earlier scans wrote must read
  // the same.
  EXPECT_EQ(KeyText({0x0123456789abcdefu, 0xfedcba9876543210u}),
            "0123456789abcdeffedcba9876543210");
  EXPECT_EQ(KeyText({0, 0xa0u}), "000000000000000000000000000000a0");
  std::string line = "x";
  AppendKeyText({0xffu << 24, 1}, &line);
  EXPECT_EQ(line, "x00000000ff0000000000000000000001");
}

TEST(Identity, EveryShownMessageIsStoredOnceWhole) {
  const TruthLogs truth = MakeTruthLogs();
  std::size_t messages = 0;
  for (const auto& [file, list] : truth.messages) messages += list.size();
  ASSERT_EQ(truth.messages.at("MAIL9506.ADD").size(), 7u);  // 6 mails + 1
  ASSERT_EQ(truth.messages.at("MSG9506.ADD").size(), 4u);
  ASSERT_EQ(truth.messages.at("OTH9506.ADD").size(), 3u);
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "one run (index kept)" : "one by one");
    ScanWorkspace ws;
    IndexCache cache;
    if (cached) ws.setup.index_cache = &cache;
    EXPECT_EQ(RunDays(ws, truth), messages);
    for (const auto& [file, bytes] : truth.expected) {
      SCOPED_TRACE(file);
      EXPECT_EQ(ws.Acc(file), bytes);
    }
    // A second pass over the same logs stores nothing.
    EXPECT_EQ(RunDays(ws, truth), 0u);
    for (const auto& [file, bytes] : truth.expected)
      EXPECT_EQ(ws.Acc(file), bytes) << file;
  }
}

// What counts as the same message.
TEST(Identity, TheSameMessageIsStoredOnceAnotherOneAlways) {
  const std::string prompt = kPromptCommand + "\r\n";
  auto mail = [&](std::string_view number, std::string_view time,
                  std::string_view from) {
    return std::string(number) + " " + std::string(time) + "\r\n" + "at " +
           std::string(time) + "\r\n" + kSender + std::string(from) +
           "\r\nbody\r\n" + prompt;
  };
  struct Case {
    const char* what;
    std::string first_log;   // on 06/01
    std::string second_log;  // on 06/02
    int set;                 // 0 mail, 1 board
    std::uint64_t stored;    // by both runs
  };
  const std::string m1 = mail("#1/3", "08:15", "A");
  const Case cases[] = {
      {"one display read twice in a log", m1 + m1, "", 0, 1},
      {"one display again on a later day", m1, m1, 0, 1},
      {"another count after the /", mail("#3/12", "08:15", "A"),
       mail("#3/15", "08:15", "A"), 0, 1},
      {"another mail under a stored number: another sender", m1,
       mail("#1/3", "08:15", "B"), 0, 2},
      {"another mail under a stored number: another time", m1,
       mail("#1/3", "09:00", "A"), 0, 2},
      {"the same mail at a new position", m1, mail("#4/9", "08:15", "A"), 0, 1},
      {"board messages: their own numbers",
       "#7 K a\r\nx\r\n" + prompt + "#8 K b\r\n" + prompt + "#7 K a\r\n",
       "#8 K b\r\n#9 K c\r\n" + prompt, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanWorkspace ws;
    std::uint64_t stored = 0;
    for (const std::string* log : {&c.first_log, &c.second_log}) {
      ws.WriteLog(*log);
      ws.setup.system_date = log == &c.first_log ? "06/01/95" : "06/02/95";
      ScanReport report;
      const int result =
          c.set == 0 ? ExtractMail(ws.setup, ws.Log(),
                                   "T," + kSender + ",M.ADD,ADD", &report)
                     : ExtractBoardMessages(ws.setup, ws.Log(),
                                            "1,T,K,B.ADD,ADD", &report);
      ASSERT_EQ(result, kScanDone);
      stored += report.stored;
    }
    EXPECT_EQ(stored, c.stored);
  }
}

// Inside a message a "#" line starts the next one only with the shape of
// the message's number line and a greater number; every prompt ends a
// display, and the next one numbers on its own.
TEST(Identity, QuotedNumbersStayTextAndEachDisplayHasItsOrder) {
  const std::string prompt = kPromptCommand + "\r\n";
  struct Case {
    const char* what;
    std::string log;
    std::vector<std::string> stored;  // the messages, in order
  };
  const std::string m12 = "#12/30 08:15\r\nat\r\n" + kSender + "A\r\n";
  const std::string m13 = "#13/30 08:20\r\nat\r\n" + kSender + "B\r\n";
  const std::string m1 = "#1/2 09:00\r\nat\r\n" + kSender + "C\r\n";
  const std::string quotes = "#1234 re\r\n#81518\r\n#99/99\r\n";
  const Case cases[] = {
      {"quotes of another shape", m12 + quotes + prompt, {m12 + quotes}},
      {"back to back without a prompt", m12 + m13 + prompt, {m12, m13}},
      {"a smaller number of the same shape is text",
       m13 + "#12/30 quoted\r\n" + prompt,
       {m13 + "#12/30 quoted\r\n"}},
      {"a lower numbered display after a prompt", m13 + prompt + m1, {m13, m1}},
      {"a board message with a sender line hides no later mail",
       "#26480 ID x\r\n" + std::string("title\r\n") + kSender + "Z\r\n" +
           prompt + m1,
       {"#26480 ID x\r\ntitle\r\n" + kSender + "Z\r\n", m1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanWorkspace ws;
    ws.WriteLog(c.log);
    ASSERT_EQ(ExtractMail(ws.setup, ws.Log(), "T," + kSender + ",M.ADD,NEW"),
              kScanDone);
    std::string expected;
    for (const std::string& m : c.stored) expected += MailHeader() + m;
    EXPECT_EQ(ws.Acc("M.ADD"), expected);
  }
}

}  // namespace
}  // namespace zv::test
