// The scans of a log of several read buffers against the plain model of
// the rules (the fuzzer's): the fast passes over the buffers must store
// exactly the bytes that reading piece by piece stores.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "extraction/core/index_cache.h"
#include "extraction/core/scan_fixture.h"
#include "extraction/core/scan_fuzz_case.h"
#include "support/core/lcg.h"
#include "support/core/write_budget.h"

namespace zv::test {
namespace {

// Mail displays, board messages, prompts, messages read again, long
// lines with "#" and a prompt's lead byte where a piece starts, lone
// LFs, lone CRs and stray 0x1A bytes, with numbers that climb past
// every digit count.
std::string OracleLog(std::size_t size, std::uint64_t seed = 77) {
  Lcg next{seed};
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
      std::vector<MessageKey> held;
      if (!fresh) held = model::FileKeys(stored, scan.board);
      std::string header = scan.header;
      header.replace(header.size() - 2, 2, "\n");
      const std::string added =
          model::Scan(log, scan.keyword, header, scan.board, &held);
      const std::string expected =
          fresh ? added : stored + model::LineEndBefore(stored) + added;
      const std::string got = ws.Acc("A.ADD");
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected);
    }
  }
}

TEST(ScanOracle, MailsWhoseFirstLinesMeetTheEndOfABlockAreStoredWhole) {
  // The first two pieces of a mail are kept where the block read holds
  // them until its third is looked at; the reader takes 256 KiB at a
  // time. Each log puts a mail a little further before that block's
  // end, so that the end falls before, inside and after each of its
  // first three pieces (a long number line gives two of them).
  constexpr std::size_t kBlock = 256 * 1024;
  const std::string third = kSender + "ZV1";
  const std::string number = "#7 " + std::string(140, 'n');
  const struct {
    std::string mail;
    std::string stored;
  } cases[] = {
      {"#7 95/06/12\r\nsubject\r\n" + third + "\r\nbody\r\n",
       "#7 95/06/12\r\nsubject\r\n" + third + "\r\nbody\r\n"},
      {"#7 95/06/12\nsubject\r\r\n" + third + "\nbody\n",
       "#7 95/06/12\r\nsubject\r\r\n" + third + "\r\nbody\r\n"},
      {number + "\r\n" + third + "\r\nbody\r\n",
       number + "\r\n" + third + "\r\nbody\r\n"},
  };
  for (const auto& c : cases) {
    for (std::size_t at = kBlock - 200; at < kBlock; at += 4) {
      SCOPED_TRACE(std::to_string(at) + " " + c.mail.substr(0, 12));
      std::string log;
      while (log.size() + 101 + 2 < at) log += std::string(99, 'b') + "\r\n";
      log += std::string(at - log.size() - 2, 'b') + "\r\n";
      log += c.mail + kPromptNumber + "\r\n";
      // The next block overwrites the whole of this one.
      while (log.size() < 2 * kBlock) log += std::string(99, 'b') + "\r\n";
      ScanWorkspace ws;
      ws.WriteLog(log);
      ASSERT_EQ(ExtractMail(ws.setup, ws.Log(), "T," + kSender + ",A.ADD,NEW"),
                kScanDone);
      ASSERT_EQ(ws.Acc("A.ADD"), MailHeader() + c.stored);
    }
  }
}

TEST(ScanOracle, DatedRunsSharingAnIndexCacheStoreTheSameBytes) {
  // Logs of several days into one month's files, with and without the
  // cache: the files must agree after every scan. Log 3 ends inside a
  // stored message without a line end (the cache must let go of the
  // file), log 4 is log 1 again (all skipped), an entry in "NEW" mode
  // and a second board entry share the first board entry's file.
  std::vector<std::string> logs;
  for (std::uint64_t day = 1; day <= 5; ++day)
    logs.push_back(OracleLog(300 * 1000, day).substr(0, 300 * 1000));
  logs[2] += "#99999999 K\r\nlast line without end";
  logs[3] = logs[0];
  const EntryRun entries[] = {
      {&ExtractMail, "T," + kSender + ",MAILyymm.ADD,ADD", "MAIL9506.ADD"},
      {&ExtractBoardMessages, "1,T,K,Byymm.ADD,ADD", "B9506.ADD"},
      {&ExtractBoardMessages, "2,T,title,Byymm.ADD,ADD", "B9506.ADD"},
      {&ExtractOtherMessages, "1,T,K,Oyymm.ADD,ADD", "O9506.ADD"},
      {&ExtractOtherMessages, "2,T,b,Oyymm.ADD,NEW", "O9506.ADD"},
      {&ExtractOtherMessages, "3,T,x,Oyymm.ADD,ADD", "O9506.ADD"},
  };
  ScanWorkspace plain;
  ScanWorkspace cached;
  IndexCache cache;
  cached.setup.index_cache = &cache;
  for (std::size_t day = 0; day < logs.size(); ++day) {
    plain.WriteLog(logs[day]);
    cached.WriteLog(logs[day]);
    const std::string date = "06/0" + std::to_string(day + 1) + "/95";
    plain.setup.system_date = cached.setup.system_date = date;
    for (const EntryRun& e : entries) {
      SCOPED_TRACE(date + " " + e.line);
      ScanReport a;
      ScanReport b;
      ASSERT_EQ(e.run(plain.setup, plain.Log(), e.line, &a), kScanDone);
      ASSERT_EQ(e.run(cached.setup, cached.Log(), e.line, &b), kScanDone);
      EXPECT_EQ(a.stored, b.stored);
      EXPECT_EQ(a.skipped, b.skipped);
      ASSERT_TRUE(plain.Acc(e.file) == cached.Acc(e.file));
      for (const char* index :
           {"work/MAIL.IDX", "work/MSG.IDX", "work/OTH.IDX"})
        ASSERT_EQ(plain.dir.Exists(index) &&
                      plain.dir.Read(index) == cached.dir.Read(index),
                  plain.dir.Exists(index))
            << index;
    }
  }
  // Most builds came from memory: after each day's first scan of a file.
  EXPECT_GE(cache.reused(), 15u);
}

TEST(ScanOracle, TheIndexCacheSeesFilesChangedBetweenScans) {
  ScanWorkspace ws;
  IndexCache cache;
  ws.setup.index_cache = &cache;
  const std::string entry = "1,T,K,B.ADD,ADD";
  ws.WriteLog("#1 K\r\n#2 K\r\n");
  ASSERT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), entry), kScanDone);
  // Rewritten at once with the same size: #2 becomes #3.
  std::string acc = ws.Acc("B.ADD");
  acc[acc.rfind("#2") + 1] = '3';
  ws.WriteAcc("B.ADD", acc);
  ws.WriteLog("#2 K\r\n#3 K\r\n");
  ScanReport report;
  ASSERT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), entry, &report),
            kScanDone);
  EXPECT_EQ(report.stored, 1u);  // #2, no longer in the file
  EXPECT_EQ(report.skipped, 1u);
  auto lines = [](std::initializer_list<const char*> numbers) {
    std::string out;
    for (const char* n : numbers) out += KeyText(NumberTokenKey(n)) + "\r\n";
    return out;
  };
  EXPECT_EQ(ws.dir.Read("work/MSG.IDX"), lines({"#1", "#3"}));
  // A failed scan is cut back and forgotten; the next one reads again.
  // (The index gets the line of #2, 34 bytes, the header not.)
  test::WriteBudget budget(40);
  ws.setup.write_faults = &budget;
  ws.WriteLog("#4 K\r\n");
  EXPECT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), entry), kScanWriteError);
  ws.setup.write_faults = nullptr;
  ASSERT_EQ(ExtractBoardMessages(ws.setup, ws.Log(), entry, &report),
            kScanDone);
  EXPECT_EQ(report.stored, 1u);
  EXPECT_EQ(ws.dir.Read("work/MSG.IDX"), lines({"#1", "#3", "#2"}));
}

TEST(ScanOracle, TheIndexCacheForgetsAFileEndingInAMailsNumberLine) {
  // The file's last mail is its number line alone: a mail appended after
  // it gives it a second and a third line, and so another identity, when
  // the file is read again. The cache must not keep the old one.
  ScanWorkspace ws;
  IndexCache cache;
  ws.setup.index_cache = &cache;
  const std::string entry = "T,K,M.ADD,ADD";
  ws.WriteAcc("M.ADD", MailHeader() + "#12 a\r\n");
  for (const char* log : {"#13 b\r\nc\r\nK\r\n", "#14 d\r\ne\r\nK\r\n"}) {
    // A scan writes the index of the file as it found it.
    ASSERT_TRUE(BuildIndexFile(ws.dir.File("acc/M.ADD"),
                               ws.dir.File("work/REBUILT.IDX")));
    ws.WriteLog(log);
    ASSERT_EQ(ExtractMail(ws.setup, ws.Log(), entry), kScanDone);
    const std::string cached = ws.dir.Read("work/MAIL.IDX");
    EXPECT_EQ(cached, ws.dir.Read("work/REBUILT.IDX")) << log;
  }
}

}  // namespace
}  // namespace zv::test
