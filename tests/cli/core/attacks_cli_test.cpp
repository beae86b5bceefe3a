// What an attacker or an unlucky user does around a workspace, tried on
// the built zorvik-cli (and, for a kill in the middle of a write, on the
// export itself in a child): each attack leaves the victim file or the
// target byte for byte as it must be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "archive/core/archive_fixture.h"
#include "export/core/export_run.h"
#include "extraction/core/scan_journal.h"
#include "support/core/cli_runner.h"

namespace zv {
namespace {

using test::CliResult;
using test::Dos;
using test::RunCli;
using test::TempDir;

struct Workspace : test::ArchiveWorkspace {
  Workspace() {
    dir.Write("MAIL9506.ADD",
              test::StoredMail("06/12/95", "1", "GCA01234 山田", "例会",
                               "本文の行\n") +
                  test::StoredMail("06/12/95", "2", "GCA01234 山田", "次回",
                                   std::string(200000, 'x') + "\n"));
    dir.Write("VICTIM", "the victim's own bytes\r\n");
  }
};

constexpr const char* kExtract = "extract --now '06/12/95 14:30:05' --yes";

struct Attack {
  const char* what;
  // Sets the attack up and runs the program; returns its result.
  std::function<CliResult(Workspace&)> run;
  int status;
  const char* err_part;  // the message says this
  // The file that must come out as `expected` gives it.
  const char* victim;
  std::function<std::string(Workspace&)> expected;
};

std::string Unchanged(const char* name, Workspace& w) {
  return w.dir.Read(name);
}

// An exclusive flock on a file, held by this process until destroyed.
struct Flock {
  explicit Flock(const std::string& path)
      : fd(::open(path.c_str(), O_RDWR | O_CREAT, 0600)) {
    locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  }
  ~Flock() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
  bool locked;
};

TEST(Attacks, LeaveTheVictimOrTargetAsItMustBe) {
  const Attack attacks[] = {
      {"a workspace copied with its journal",
       [](Workspace& w) {
         TempDir copy;  // B: the copy, set up for its own directory
         {
           ScanJournal killed;  // A's killed run, naming A's file
           EXPECT_TRUE(killed.Begin(w.dir.path(), w.dir.File("MAIL9506.ADD"), 0,
                                    "06/12/95"));
         }
         std::filesystem::copy_file(w.dir.File("SCAN.JNL"),
                                    copy.File("SCAN.JNL"));
         std::filesystem::remove(w.dir.File("SCAN.JNL"));
         const std::string d = copy.path();
         copy.Write("ZVWORD.INI", w.dir.Read("ZVWORD.INI"));
         // B's accumulation directory is A's: the journal's file is one
         // of B's entries' files, but the journal is not B's.
         copy.Write("ZVFILE.INI", Dos("[DefLog]\nPath=" + d +
                                      "\nFlag=2\n[DefWok]\nPath=" + d +
                                      "\n[DefOld]\nPath=" + w.dir.path() +
                                      "\n[Count]\nMal=1\nMsg=0\nOth=0\n"));
         copy.Write("KZ950612.LOG", "");
         return RunCli(copy, kExtract);
       },
       1, "この作業フォルダーのものではありません", "MAIL9506.ADD",
       [](Workspace& w) { return Unchanged("MAIL9506.ADD", w); }},
      {"a journal written by hand",
       [](Workspace& w) {
         w.dir.Write("SCAN.JNL",
                     "ZORVIK SCAN JOURNAL 1\n0\n" + w.dir.File("VICTIM"));
         w.dir.Write("KZ950612.LOG", "");
         return RunCli(w.dir, kExtract);
       },
       1, "確かめてから削除すると抽出を続けられます", "VICTIM",
       [](Workspace& w) { return Unchanged("VICTIM", w); }},
      {"a hard link at an index file",
       [](Workspace& w) {
         std::filesystem::create_hard_link(w.dir.File("VICTIM"),
                                           w.dir.File("MAIL.IDX"));
         w.dir.Write("KZ950612.LOG", "");
         return RunCli(w.dir, kExtract);
       },
       0, "", "VICTIM", [](Workspace& w) { return Unchanged("VICTIM", w); }},
      {"a hard link at the lock file",
       [](Workspace& w) {
         std::filesystem::create_hard_link(w.dir.File("VICTIM"),
                                           w.dir.File("ZVLOCK.LCK"));
         w.dir.Write("KZ950612.LOG", "");
         return RunCli(w.dir, kExtract);
       },
       1, "ZVLOCK.LCK (lock file has more than one hard link)", "VICTIM",
       [](Workspace& w) { return Unchanged("VICTIM", w); }},
      {"a FIFO as the --append target",
       [](Workspace& w) {
         ::mkfifo(w.dir.File("box.mbox").c_str(), 0600);
         return RunCli(w.dir, "export --format mbox --append box.mbox");
       },
       1, "mbox ファイルではありません", "MAIL9506.ADD",
       [](Workspace& w) { return Unchanged("MAIL9506.ADD", w); }},
      {"a second export to an mbox",
       [](Workspace& w) {
         w.dir.Write("box.mbox", "");
         const Flock first(w.dir.File("box.mbox"));
         EXPECT_TRUE(first.locked);
         return RunCli(w.dir, "export --format mbox --append box.mbox");
       },
       1, "ほかの書出しが書き込み中です", "box.mbox",
       [](Workspace&) { return std::string(); }},
      {"a second export to a Maildir",
       [](Workspace& w) {
         std::filesystem::create_directory(w.dir.File("md"));
         const Flock first(w.dir.File("md/.zorvik.lock"));
         EXPECT_TRUE(first.locked);
         const CliResult r = RunCli(w.dir, "export --format maildir md");
         EXPECT_FALSE(std::filesystem::exists(w.dir.File("md/new")) &&
                      !std::filesystem::is_empty(w.dir.File("md/new")));
         return r;
       },
       1, "ほかの書出しが書き込み中です", "md/.zorvik.lock",
       [](Workspace&) { return std::string(); }},
      {"a second export to a new mbox",
       [](Workspace& w) {
         const Flock first(w.dir.File(".new.mbox.zorvik-new.a1b2c3"));
         EXPECT_TRUE(first.locked);
         const CliResult r = RunCli(w.dir, "export --format mbox new.mbox");
         EXPECT_FALSE(w.dir.Exists("new.mbox"));
         return r;
       },
       1, "ほかの書出しが書き込み中です", "MAIL9506.ADD",
       [](Workspace& w) { return Unchanged("MAIL9506.ADD", w); }},
      {"an export after a killed run",
       [](Workspace& w) {
         const std::string whole = w.dir.Read("MAIL9506.ADD");
         {
           ScanJournal killed;  // the run's journal, its message cut off
           EXPECT_TRUE(killed.Begin(w.dir.path(), w.dir.File("MAIL9506.ADD"),
                                    whole.size(), "06/12/95"));
         }
         w.dir.Write("MAIL9506.ADD", whole +
                                         "---<<Mail06/12/95>>--- "
                                         "Selecting Text ----------"
                                         "-----\r\n#3/3\r\n");
         const CliResult r = RunCli(w.dir, "export --format mbox out.mbox");
         // Only the two whole messages went out.
         const std::string out = w.dir.Read("out.mbox");
         std::size_t froms = 0;
         for (std::size_t at = 0;
              (at = out.find("\nFrom ", at)) != std::string::npos; ++at)
           ++froms;
         EXPECT_EQ(froms + (out.starts_with("From ") ? 1 : 0), 2u) << out;
         return r;
       },
       0, "中断された抽出処理の書き込みを元に戻しました", "MAIL9506.ADD",
       [](Workspace& w) { return Unchanged("MAIL9506.ADD", w); }},
      {"an export beside a run",
       [](Workspace& w) {
         const Flock run(w.dir.File("ZVLOCK.LCK"));
         EXPECT_TRUE(run.locked);
         return RunCli(w.dir, "export --format mbox out.mbox");
       },
       1, "ほかの抽出処理が実行中です", "MAIL9506.ADD",
       [](Workspace& w) { return Unchanged("MAIL9506.ADD", w); }},
  };
  for (const Attack& a : attacks) {
    SCOPED_TRACE(a.what);
    Workspace w;
    const std::string expected_before = a.expected(w);
    const CliResult r = a.run(w);
    EXPECT_EQ(r.status, a.status) << r.err;
    EXPECT_NE(r.err.find(a.err_part), std::string::npos) << r.err;
    EXPECT_EQ(w.dir.Read(a.victim), expected_before);
  }
}

// A kill -9 in the middle of a large message appended to an mbox: the
// child stops at a known point of the export (the progress before the
// large message), writes part of it as a write cut by the kill leaves
// it, tells the parent through a pipe and is killed there. The next
// export gives the mbox of one export that was never interrupted.
TEST(Attacks, KillDuringAnAppendLeavesAnMboxTheNextExportCompletes) {
  Workspace w;
  const std::string mbox = w.dir.File("box.mbox");
  ExportRequest request;
  request.target = mbox;
  request.append = true;
  {
    Workspace clean;  // the mbox of an export never interrupted
    ExportRequest whole = request;
    whole.target = clean.dir.File("box.mbox");
    clean.dir.Write("box.mbox", "");
    ASSERT_FALSE(RunExport(clean.settings, whole).error.has_value());
    w.dir.Write("whole.mbox", clean.dir.Read("box.mbox"));
  }
  w.dir.Write("box.mbox", "");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    long messages = 0;
    ExportHooks hooks;
    hooks.progress = [&](std::uint64_t, std::uint64_t) {
      if (++messages < 2) return;
      // Half of the large message, cut inside a UTF-8 character.
      const int fd = ::open(mbox.c_str(), O_WRONLY | O_APPEND);
      const std::string part =
          "From GCA01234@bbs.invalid Mon Jun 12 00:00:00 1995\n"
          "Subject: =?utf-8?b?5qyh?=\n\n" +
          std::string(100000, 'x') + "\xE6\xAC";
      (void)::write(fd, part.data(), part.size());
      ::fsync(fd);
      (void)::write(ready[1], "k", 1);
      ::pause();
    };
    RunExport(w.settings, request, hooks);
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(ready[0]);
  ASSERT_NE(w.dir.Read("box.mbox"), w.dir.Read("whole.mbox"));
  const ExportReport rerun = RunExport(w.settings, request);
  ASSERT_FALSE(rerun.error.has_value()) << rerun.error->text;
  EXPECT_EQ(w.dir.Read("box.mbox"), w.dir.Read("whole.mbox"));
  EXPECT_FALSE(w.dir.Exists(".box.mbox.zorvik-append"));
}

// A Maildir export killed between writing a message in tmp/ and moving
// it: the next export removes its leftover and delivers each message
// once. The same for the part of a new mbox a killed export leaves.
TEST(Attacks, KilledMaildirExportLeavesNothingForGood) {
  Workspace w;
  const std::string md = w.dir.File("md");
  ExportRequest request;
  request.format = MailFormat::kMaildir;
  request.target = md;
  ASSERT_FALSE(RunExport(w.settings, request).error.has_value());
  const auto count = [](const std::string& dir) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      (void)e;
      ++n;
    }
    return n;
  };
  const std::size_t delivered = count(md + "/new");
  // A leftover of ours, and a file of another program that stays.
  w.dir.Write("md/tmp/803000000.M5P77Q1ZV.host", "half");
  w.dir.Write("md/tmp/803000000.other.host", "theirs");
  ASSERT_FALSE(RunExport(w.settings, request).error.has_value());
  EXPECT_EQ(count(md + "/new"), delivered);
  // A new mbox's part left by a killed export goes the same way.
  w.dir.Write(".box.mbox.zorvik-new.x1y2z3", "From half");
  request.format = MailFormat::kMbox;
  request.target = w.dir.File("box.mbox");
  ASSERT_FALSE(RunExport(w.settings, request).error.has_value());
  EXPECT_FALSE(w.dir.Exists(".box.mbox.zorvik-new.x1y2z3"));
  EXPECT_TRUE(w.dir.Read("box.mbox").starts_with("From "));
  EXPECT_FALSE(w.dir.Exists("md/tmp/803000000.M5P77Q1ZV.host"));
  EXPECT_EQ(w.dir.Read("md/tmp/803000000.other.host"), "theirs");
}

}  // namespace
}  // namespace zv
