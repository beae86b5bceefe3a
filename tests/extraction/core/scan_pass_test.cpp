// One pass over a log for several entries: a failure in the middle of
// the pass leaves the files of the scans one by one in entry order; a
// pass killed mid-write is put back from its one journal, every file
// it names.
#include "extraction/core/scan_pass.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "extraction/core/extraction_run.h"
#include "extraction/core/scan_fixture.h"
#include "extraction/core/scan_journal.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"
#include "support/core/child_process.h"
#include "support/core/write_budget.h"

namespace zv::test {
namespace {

// Board entries 1 to 3 into A, B and C, in the store modes given.
std::string Keywords(const char* const (&modes)[3]) {
  std::string text = "[Message]\r\n";
  const char* const files[] = {"Ayymm.ADD", "Byymm.ADD", "Cyymm.ADD"};
  for (int n = 1; n <= 3; ++n) {
    const std::string i = std::to_string(n);
    text += "SEQ" + i + "=000" + i + "\r\nTTL" + i + "=B" + i + "\r\nKEY" + i +
            "=KEY\r\nFIL" + i + "=" + files[n - 1] + "\r\nFLG" + i + "=" +
            modes[n - 1] + "\r\n";
  }
  return text;
}

std::string Log() {
  std::string log;
  for (int i = 101; i <= 260; ++i)
    log += kPromptCommand + "\r\n#" + std::to_string(i) +
           " KEY title\r\nbody of the message " + std::to_string(i) + "\r\n";
  return log + kPromptCommand + "\r\n";
}

struct PassWorkspace {
  explicit PassWorkspace(const char* const (&modes)[3] = {"ADD", "ADD",
                                                          "ADD"}) {
    dir.Write("ZVWORD.INI", Keywords(modes));
    dir.Write("LOG", Log());
    s.keyword_file = dir.File("ZVWORD.INI");
    s.accumulation_directory = s.work_directory = dir.path();
    s.system_date = "06/12/95";
    s.mail_count = s.other_count = "0";
    s.board_count = "3";
  }
  std::map<std::string, std::string> Files() const {
    return dir.AccumulationFiles();
  }
  // The scans one by one in entry order up to the first that fails.
  int ScanOneByOne() const {
    const ProfileBatch keywords(s.keyword_file);
    for (const RunEntry& entry : RunEntries(s, keywords)) {
      ScanSetup setup;
      setup.accumulation_dir = setup.work_dir = dir.path();
      setup.system_date = s.system_date;
      const int result =
          ExtractBoardMessages(setup, dir.File("LOG"), *entry.line);
      if (result != kScanDone) return result;
    }
    return kScanDone;
  }
  int ScanInOnePass(EntryScan* failed = nullptr) const {
    const ProfileBatch keywords(s.keyword_file);
    return ScanCaptureLog(s, keywords, dir.File("LOG"), RunHooks{}, failed);
  }
  TempDir dir;
  Settings s;
};

// B's file stands just below the limit of a file's size: only its
// writes fail. A keeps what it stored, B is cut back, C leaves nothing
// (a "NEW" C is not emptied), as when the scans run one by one.
TEST(ScanPass, WriteFaultInTheSecondOfThreeKeepsTheFirstAndUndoesTheRest) {
  const std::string near_limit(19500, 'x');
  const struct {
    const char* c_mode;
    const char* c_before;  // nullptr: no file C
  } cases[] = {
      {"ADD", nullptr}, {"ADD", "held before\r\n"}, {"NEW", "held before\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.c_mode) + (c.c_before ? " C there" : ""));
    const char* const modes[3] = {"ADD", "ADD", c.c_mode};
    PassWorkspace one(modes);
    PassWorkspace each(modes);
    for (const PassWorkspace* ws : {&one, &each}) {
      ws->dir.Write("A9506.ADD", "");
      ws->dir.Write("B9506.ADD", near_limit);
      if (c.c_before) ws->dir.Write("C9506.ADD", c.c_before);
    }
    const int status = InChild([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{20000, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      EntryScan failed;
      if (one.ScanInOnePass(&failed) != kScanWriteError) return 4;
      if (failed.number != 2) return 5;
      if (failed.report.error_path != one.dir.File("B9506.ADD")) return 6;
      if (each.ScanOneByOne() != kScanWriteError) return 7;
      return 0;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(one.Files(), each.Files());
    EXPECT_NE(one.dir.Read("A9506.ADD").find("#260 KEY"), std::string::npos);
    EXPECT_EQ(one.dir.Read("B9506.ADD"), near_limit);
    EXPECT_EQ(one.dir.Exists("C9506.ADD"), c.c_before != nullptr);
    if (c.c_before) {
      EXPECT_EQ(one.dir.Read("C9506.ADD"), c.c_before);
    }
    EXPECT_FALSE(one.dir.Exists("SCAN.JNL"));
  }
}

TEST(ScanPass, PassStoringNothingWritesNoJournalAndOneThatStoresRemovesIt) {
  PassWorkspace ws;
  ASSERT_EQ(ws.ScanInOnePass(), kScanDone);
  const auto stored = ws.Files();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_FALSE(ws.dir.Exists("SCAN.JNL"));
  // A journal of another program's pass would refuse this one's: the
  // second pass, which holds everything, never tries to write one.
  ws.dir.Write("SCAN.JNL", "in the way");
  ASSERT_EQ(ws.ScanInOnePass(), kScanDone);
  EXPECT_EQ(ws.Files(), stored);
  EXPECT_EQ(ws.dir.Read("SCAN.JNL"), "in the way");
}

void KillThisProcess() { ::kill(::getpid(), SIGKILL); }

// Killed wherever the writes of a pass of three files fall, the start
// after puts all three back from the one journal, and one more run
// gives the files of a run never interrupted.
TEST(ScanPass, KilledPassIsPutBackFromItsJournalOfEveryFile) {
  const char* const modes[3] = {"NEW", "ADD", "ADD"};
  PassWorkspace reference(modes);
  reference.dir.Write("A9506.ADD", "replaced by NEW\r\n");
  reference.dir.Write("B9506.ADD", "stored before\r\n");
  ASSERT_EQ(reference.ScanInOnePass(), kScanDone);
  const auto want = reference.Files();
  int journals = 0;
  for (int budget = 0; budget < 30000; budget += 997) {
    SCOPED_TRACE("killed after " + std::to_string(budget) + " bytes");
    PassWorkspace ws(modes);
    ws.dir.Write("A9506.ADD", "replaced by NEW\r\n");
    ws.dir.Write("B9506.ADD", "stored before\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
      WriteBudget dying_disk(static_cast<std::uint64_t>(budget),
                             &KillThisProcess);
      const ProfileBatch keywords(ws.s.keyword_file);
      RunHooks hooks;
      hooks.write_faults = &dying_disk;
      ScanCaptureLog(ws.s, keywords, ws.dir.File("LOG"), hooks);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) break;  // the whole pass fitted
    if (ws.dir.Exists("SCAN.JNL")) {
      ++journals;
      const std::string journal = ws.dir.Read("SCAN.JNL");
      EXPECT_TRUE(journal.starts_with("ZORVIK SCAN JOURNAL 3\n"));
      for (const char* name : {"A9506.ADD", "B9506.ADD", "C9506.ADD"})
        EXPECT_NE(journal.find(ws.dir.File(name)), std::string::npos) << name;
      const JournalRestore restore = RestoreScanJournal(
          ws.dir.path(), [](const JournalRecord&) { return true; });
      ASSERT_EQ(restore.result, JournalRestore::kRestored);
      EXPECT_EQ(ws.dir.Read("A9506.ADD"), "");  // journalled as emptied
      EXPECT_EQ(ws.dir.Read("B9506.ADD"), "stored before\r\n");
      if (ws.dir.Exists("C9506.ADD")) {
        EXPECT_EQ(ws.dir.Read("C9506.ADD"), "");
      }
      EXPECT_FALSE(ws.dir.Exists("SCAN.JNL"));
    }
    ASSERT_EQ(ws.ScanInOnePass(), kScanDone);
    EXPECT_EQ(ws.Files(), want);
  }
  EXPECT_GT(journals, 5);
}

}  // namespace
}  // namespace zv::test

namespace zv {
namespace {

using test::TempDir;

// The journal of a pass names every file, any bytes in its name; a
// journal of that form written by hand is read whole or not at all.
TEST(PassJournalForm, EveryFileOrNothing) {
  TempDir dir;
  const std::string identity = [&] {
    struct stat st {};
    ::stat(dir.path().c_str(), &st);
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
  }();
  const std::string a = dir.File("A.ADD");
  const std::string odd = dir.File("B 2\nx.ADD");  // a blank, a line end
  const auto entry = [](std::uint64_t length, const std::string& file) {
    return std::to_string(length) + " " + std::to_string(file.size()) + "\n" +
           file + "\n";
  };
  const std::string head =
      "ZORVIK SCAN JOURNAL 3\n" + identity + "\n06/12/95\n";
  const struct {
    const char* what;
    std::string text;
    JournalRestore::Result result;
  } cases[] = {
      {"two files", head + "2\n" + entry(3, a) + entry(1, odd),
       JournalRestore::kRestored},
      {"fewer files than counted", head + "3\n" + entry(3, a) + entry(1, odd),
       JournalRestore::kJournalUnusable},
      {"more than counted", head + "1\n" + entry(3, a) + entry(1, odd),
       JournalRestore::kJournalUnusable},
      {"a name longer than its size", head + "1\n3 4\n" + a + "\n",
       JournalRestore::kJournalUnusable},
      {"no files", head + "0\n", JournalRestore::kJournalUnusable},
      {"a length that is no number",
       head + "1\n3x " + std::to_string(a.size()) + "\n" + a + "\n",
       JournalRestore::kJournalUnusable},
      {"one relative path", head + "2\n" + entry(3, a) + entry(1, "B.ADD"),
       JournalRestore::kForeign},
      {"another work directory",
       "ZORVIK SCAN JOURNAL 3\n1 2\n06/12/95\n2\n" + entry(3, a) +
           entry(1, odd),
       JournalRestore::kForeign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("A.ADD", "abcdef");
    dir.Write("B 2\nx.ADD", "xyz");
    dir.Write("SCAN.JNL", c.text);
    const JournalRestore restore = RestoreScanJournal(
        dir.path(),
        [](const JournalRecord& r) { return r.date == "06/12/95"; });
    EXPECT_EQ(restore.result, c.result);
    const bool restored = c.result == JournalRestore::kRestored;
    EXPECT_EQ(dir.Read("A.ADD"), restored ? "abc" : "abcdef");
    EXPECT_EQ(dir.Read("B 2\nx.ADD"), restored ? "x" : "xyz");
    EXPECT_EQ(dir.Exists("SCAN.JNL"), !restored);
    if (restored) {
      EXPECT_EQ(restore.path, a + " " + odd);  // the files cut back
    }
  }
  // Written by a pass, read back the same.
  std::filesystem::remove(dir.File("SCAN.JNL"));
  dir.Write("A.ADD", "abcdef");
  {
    ScanJournal journal;
    ASSERT_TRUE(journal.Begin(dir.path(), {{a, 2}, {odd, 0}}, "06/12/95"));
  }  // killed: the journal stays
  EXPECT_EQ(
      RestoreScanJournal(dir.path(), [](const JournalRecord&) { return true; })
          .path,
      a + " " + odd);
  EXPECT_EQ(dir.Read("A.ADD"), "ab");
  EXPECT_EQ(dir.Read("B 2\nx.ADD"), "");
}

}  // namespace
}  // namespace zv
