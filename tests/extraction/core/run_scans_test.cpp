// The scans of a run over one log (ScanCaptureLog, with and without
// the run's index cache) against the scans of its entries one by one,
// each building its index from the file: the same files, byte for
// byte, and the same counts, on random logs where several entries name
// one file. Any driver of a log's scans must keep to these.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "extraction/core/extraction_run.h"
#include "extraction/core/index_cache.h"
#include "extraction/core/scan_fixture.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"
#include "support/core/lcg.h"

namespace zv::test {
namespace {

// Mailbox and board displays, each numbered from its own start, read
// again, with quoted numbers, long lines cut where a "#" stands, and
// every kind of line end.
std::string RandomLog(std::uint64_t seed, std::size_t size) {
  Lcg next{seed};
  const std::string ends[] = {"\r\n", "\r\n", "\n", "\r\r\n"};
  auto end = [&] { return ends[next(4)]; };
  const std::string words[] = {"K", "title", "x", "b"};
  std::string log = "login" + end();
  std::vector<std::string> shown;
  while (log.size() < size) {
    std::string display;
    const bool mail = next(2) == 0;
    const std::uint32_t count = 1 + next(6);
    std::uint32_t number = mail ? 1 : 100 + next(900);
    for (std::uint32_t i = 0; i < count; ++i, number += 1 + next(3)) {
      const std::string n = "#" + std::to_string(number);
      if (mail)
        display += n + "/" + std::to_string(count) + " 95/06/1" +
                   std::to_string(next(3)) + end() + words[next(4)] + end() +
                   (next(3) ? kSender : "") + "ZV" + std::to_string(next(5)) +
                   end();
      else
        display += n + " " + words[next(4)] + " " + words[next(4)] + end() +
                   "line two" + end() + words[next(4)] + end();
      for (std::uint32_t l = next(4); l > 0; --l) {
        switch (next(5)) {
          case 0:
            display += "#" + std::to_string(number + 50) + " quoted" + end();
            break;
          case 1: {
            std::string line(200 + next(100), 'y');
            line[127] = '#';
            display += line + end();
            break;
          }
          default:
            display += std::string(next(60), 'b') + words[next(4)] + end();
        }
      }
    }
    display += (next(2) ? kPromptNumber : kPromptCommand) + end();
    shown.push_back(display);
    log += display;
    if (next(4) == 0)
      log += shown[next(static_cast<std::uint32_t>(shown.size()))];
  }
  return log + (next(2) ? "\x1a" : "");
}

// Mail, four board entries (two sharing a file, one of them "NEW" into
// it after), three other entries on one file.
const char kKeywords[] =
    "[Mail]\r\nTTL1=Mail\r\nKEY1=%s\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n"
    "[Message]\r\n"
    "SEQ1=0001\r\nTTL1=B1\r\nKEY1=K\r\nFIL1=MSGyymm.ADD\r\nFLG1=ADD\r\n"
    "SEQ2=0002\r\nTTL2=B2\r\nKEY2=title\r\nFIL2=MSGyymm.ADD\r\nFLG2=ADD\r\n"
    "SEQ3=0003\r\nTTL3=B3\r\nKEY3=x\r\nFIL3=B3yymm.ADD\r\nFLG3=ADD\r\n"
    "SEQ4=0004\r\nTTL4=B4\r\nKEY4=b\r\nFIL4=MSGyymm.ADD\r\nFLG4=NEW\r\n"
    "[Other]\r\n"
    "SEQ1=0001\r\nTTL1=O1\r\nKEY1=K\r\nFIL1=OTHyymm.ADD\r\nFLG1=ADD\r\n"
    "SEQ2=0002\r\nTTL2=O2\r\nKEY2=b\r\nFIL2=OTHyymm.ADD\r\nFLG2=ADD\r\n"
    "SEQ3=0003\r\nTTL3=O3\r\nKEY3=title\r\nFIL3=OTHyymm.ADD\r\nFLG3=ADD\r\n";

struct Workspace {
  explicit Workspace(const std::string& log) {
    std::string keywords(kKeywords);
    keywords.replace(keywords.find("%s"), 2, kSender);
    dir.Write("ZVWORD.INI", keywords);
    dir.Write("LOG", log);
    // Some of it is stored already.
    dir.Write("MSG9506.ADD", BoardHeader() + log.substr(0, log.size() / 5));
    dir.Write("OTH9506.ADD", OtherHeader() + "#1 title x\r\nline two\r\n");
    s.keyword_file = dir.File("ZVWORD.INI");
    s.accumulation_directory = s.work_directory = dir.path();
    s.system_date = "06/12/95";
    s.mail_count = "1";
    s.board_count = "4";
    s.other_count = "3";
  }
  std::map<std::string, std::string> Files() const {
    return dir.AccumulationFiles();
  }
  TempDir dir;
  Settings s;
};

std::string Counts(const ScanReport& r) {
  return std::to_string(r.stored) + "/" + std::to_string(r.skipped);
}

TEST(RunScans, EntriesSharingFilesStoreWhatTheirScansOneByOneStore) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    for (const bool cached : {false, true}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (cached ? " cached" : ""));
      const std::string log = RandomLog(seed, 20000 + seed * 9000);
      Workspace one(log);
      Workspace each(log);

      IndexCache cache;
      RunHooks hooks;
      if (cached) hooks.index_cache = &cache;
      std::vector<std::string> one_counts;
      hooks.entry_done = [&](const EntryScan& scan) {
        one_counts.push_back(Counts(scan.report));
      };
      const ProfileBatch one_keywords(one.s.keyword_file);
      ASSERT_EQ(ScanCaptureLog(one.s, one_keywords, one.dir.File("LOG"), hooks),
                kScanDone);

      std::vector<std::string> each_counts;
      const ProfileBatch each_keywords(each.s.keyword_file);
      for (const RunEntry& entry : RunEntries(each.s, each_keywords)) {
        ASSERT_TRUE(entry.line);
        ScanSetup setup;
        setup.accumulation_dir = setup.work_dir = each.dir.path();
        setup.system_date = each.s.system_date;
        auto* scan = entry.set == KeywordSet::kMail    ? &ExtractMail
                     : entry.set == KeywordSet::kBoard ? &ExtractBoardMessages
                                                       : &ExtractOtherMessages;
        ScanReport report;
        ASSERT_EQ(scan(setup, each.dir.File("LOG"), *entry.line, &report),
                  kScanDone);
        each_counts.push_back(Counts(report));
      }
      EXPECT_EQ(one_counts, each_counts);
      const auto want = each.Files();
      ASSERT_EQ(want.size(), 4u);
      EXPECT_TRUE(one.Files() == want);
    }
  }
}

}  // namespace
}  // namespace zv::test
