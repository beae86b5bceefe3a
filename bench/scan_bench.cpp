// Measures the scanners on synthetic capture logs: ten logs of 20 MB
// extracted as dated runs do it (one entry, its scan per log, all into
// the month's accumulation file), side by side with grep -F over the
// same files for the same keyword, for a mail, a board and an other
// entry; the peak memory of those runs and of a scan of 1 GB; and a
// 10 MB scan against an accumulation file of 100,000 messages against
// one of none.
//
// Usage: scan_bench [DIR] [--quick]   (DIR: a short directory, default
// a new one under /tmp; --quick uses a tenth of every size)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "capture_log.h"
#include "extraction/core/index_cache.h"
#include "extraction/core/scanners.h"
#include "foundation/core/dos_text.h"
#include "foundation/core/piece_scan.h"
#include "resources/core/sjis_texts.h"

namespace {

using zv::bench::kMB;
using zv::bench::Random;
using zv::bench::Seconds;

using zv::bench::kBoardKeyword;
using zv::bench::kMailKeyword;
using zv::bench::kOtherKeyword;
using zv::bench::WriteLog;

// An entry of one set: its scan, its entry line, its accumulation file
// for June 1995.
struct Set {
  const char* name;
  int (*scan)(const zv::ScanSetup&, std::string_view, std::string_view,
              zv::ScanReport*);
  std::string keyword;
  std::string entry;
  const char* accumulation;
};

const Set kSets[] = {
    {"mail", &zv::ExtractMail, kMailKeyword,
     "T," + kMailKeyword + ",MAILyymm.ADD,ADD", "MAIL9506.ADD"},
    {"board", &zv::ExtractBoardMessages, kBoardKeyword,
     "1,T," + kBoardKeyword + ",MSGyymm.ADD,ADD", "MSG9506.ADD"},
    {"other", &zv::ExtractOtherMessages, kOtherKeyword,
     "1,T," + kOtherKeyword + ",OTHyymm.ADD,ADD", "OTH9506.ADD"},
};

struct Bench {
  std::string dir;
  zv::ScanSetup setup;

  explicit Bench(std::string d) : dir(std::move(d)) {
    setup.accumulation_dir = dir;
    setup.work_dir = dir;
    setup.system_date = "06/12/95";
  }
  std::string File(const char* name) const { return dir + "/" + name; }

  int Mail(const std::string& log, const char* file) const {
    return zv::ExtractMail(setup, log,
                           "T," + kMailKeyword + "," + file + ",ADD");
  }
  void Remove(const char* name) const { std::filesystem::remove(File(name)); }

  // One entry's dated runs over the logs, as the extraction of each log
  // on its own day runs that entry's scan: log i on 06/i/95, all into
  // the month's accumulation file (none at first), store mode ADD.
  // share_index: one index cache for all of them, as one run of many
  // logs (an import) keeps it; otherwise each scan reads the file.
  int DatedRuns(const Set& set, const std::vector<std::string>& logs,
                bool share_index) const {
    // Its index files written once at the end, as the import writes them.
    zv::IndexCache cache(zv::IndexWrites::kAtEnd);
    zv::ScanSetup day = setup;
    if (share_index) day.index_cache = &cache;
    for (std::size_t i = 0; i < logs.size(); ++i) {
      char date[16];
      std::snprintf(date, sizeof date, "06/%02d/95", static_cast<int>(i + 1));
      day.system_date = date;
      const int result = set.scan(day, logs[i], set.entry, nullptr);
      if (result != zv::kScanDone) return result;
    }
    return cache.WriteIndexFiles() ? zv::kScanDone : zv::kScanIndexError;
  }

  // A workspace for zorvik-cli: its settings and keyword files with one
  // mail entry, everything in the one directory.
  void WriteWorkspace(const std::string& ws) const {
    std::ofstream(ws + "/ZVFILE.INI", std::ios::binary)
        << "[DefLog]\r\nPath=" << ws
        << "\r\nFile=KZyymmdd.LOG\r\nBack=KZyymmdd.***\r\nFlag=2\r\n"
        << "[DefOld]\r\nPath=" << ws << "\r\n[DefWok]\r\nPath=" << ws
        << "\r\n[Count]\r\nMal=1\r\nMsg=0\r\nOth=0\r\n";
    std::ofstream(ws + "/ZVWORD.INI", std::ios::binary)
        << "[Mail]\r\nTTL1=" << zv::sjis::kDefaultMailTitle
        << "\r\nKEY1=" << kMailKeyword
        << "\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n";
  }

  // grep -F for the keyword over the same files, writing its matches.
  void Grep(const std::string& keyword,
            const std::vector<std::string>& logs) const {
    std::ofstream(File("PATTERN"), std::ios::binary) << keyword << "\n";
    std::string command = "LC_ALL=C grep -a -h -F -f " + File("PATTERN");
    for (const std::string& log : logs) command += " " + log;
    command += " > " + File("GREP.OUT");
    if (std::system(command.c_str()) != 0) std::perror("grep");
  }

  // Peak resident memory of run, in a child process of its own so
  // that nothing else counts.
  static double PeakMiB(const std::function<int()>& run) {
    // The child starts with the parent's resident pages: give back
    // what the timed runs left in the heap first.
    malloc_trim(0);
    const pid_t child = fork();
    if (child == 0) _exit(run() == zv::kScanDone ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::fprintf(stderr, "scan failed in the memory run\n");
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  }

  void WriteAccumulation(const char* name, int n) const {
    zv::bench::WriteMailAccumulation(File(name), n);
  }
};

void Row(const char* what, double value, const char* unit) {
  std::printf("  %-52s %10.3f %s\n", what, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  const zv::bench::BenchArgs args =
      zv::bench::ReadBenchArgs("scan_bench", argc, argv);
  if (args.dir.empty()) return 1;
  const std::string& dir = args.dir;
  const bool quick = args.quick;
  const std::uint64_t scale = quick ? 10 : 1;
  Bench b(dir);

  // 1. Dated runs of ten 20 MB logs beside grep -F over the same files,
  // in turns, best of 3 each.
  std::vector<std::string> logs;
  {
    Random r;
    std::uint64_t number = 1000000;
    for (int i = 1; i <= 10; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "KZ9506%02d.LOG", i);
      logs.push_back(b.File(name));
      WriteLog(logs.back(), 20 * kMB / scale, r, number);
    }
  }
  std::printf(
      "Dated runs of 10 logs of %llu MB, one entry (best of 3, warm "
      "cache; fast pass: %s)\n",
      static_cast<unsigned long long>(20 / scale), zv::PieceScanKind());
  for (const Set& set : kSets) {
    double shared = 1e30;
    double apart = 1e30;
    double grep = 1e30;
    for (int i = 0; i < 3; ++i) {
      b.Remove(set.accumulation);
      shared =
          std::min(shared, Seconds([&] { b.DatedRuns(set, logs, true); }, 1));
      grep = std::min(grep, Seconds([&] { b.Grep(set.keyword, logs); }, 1));
      b.Remove(set.accumulation);
      apart =
          std::min(apart, Seconds([&] { b.DatedRuns(set, logs, false); }, 1));
    }
    const double stored = static_cast<double>(std::filesystem::file_size(
                              b.File(set.accumulation))) /
                          1e6;
    std::printf(
        "  %s entry: %.1f MB stored, grep wrote %.1f MB\n", set.name, stored,
        static_cast<double>(std::filesystem::file_size(b.File("GREP.OUT"))) /
            1e6);
    Row("  dated runs in one run (index kept)", shared, "s");
    Row("  dated runs one by one (index read each time)", apart, "s");
    Row("  grep -F keyword > file", grep, "s");
    Row("  one run / grep (target <= 1.5)", shared / grep, "");
    Row("  one by one / grep", apart / grep, "");
    b.Remove(set.accumulation);
  }

  // The same logs through zorvik-cli import, in a workspace with the
  // one mail entry, beside grep over the same files.
  {
    const std::string ws = b.File("WS");
    const std::string archive = b.File("ARCHIVE");
    std::filesystem::create_directories(ws);
    std::filesystem::create_directories(archive);
    for (const std::string& log : logs)
      std::filesystem::rename(
          log, archive + "/" + std::filesystem::path(log).filename().string());
    std::vector<std::string> moved;
    for (const std::string& log : logs)
      moved.push_back(archive + "/" +
                      std::filesystem::path(log).filename().string());
    b.WriteWorkspace(ws);
    const std::string command = "cd " + ws + " && " + ZORVIK_CLI_PATH +
                                " import " + archive + " > IMPORT.OUT";
    double import = 1e30;
    double grep = 1e30;
    for (int i = 0; i < 3; ++i) {
      std::filesystem::remove(ws + "/MAIL9506.ADD");
      import = std::min(import, Seconds(
                                    [&] {
                                      if (std::system(command.c_str()) != 0)
                                        std::fputs("import failed\n", stderr);
    },
                                    1));
    grep = std::min(grep, Seconds([&] { b.Grep(kMailKeyword, moved); }, 1));
  }
  std::printf(
      "  zorvik-cli import of the 10 logs, mail entry: %.1f MB "
      "stored\n",
      static_cast<double>(std::filesystem::file_size(ws + "/MAIL9506.ADD")) /
          1e6);
  Row("  import", import, "s");
  Row("  grep -F keyword > file", grep, "s");
  Row("  import / grep (target <= 1.5)", import / grep, "");
  for (std::size_t i = 0; i < logs.size(); ++i)
    std::filesystem::rename(moved[i], logs[i]);
  std::filesystem::remove_all(ws);
  std::filesystem::remove_all(archive);
}

// 2. Peak memory, flat in the logs' size.
std::printf("Peak memory (whole process)\n");
b.Remove(kSets[0].accumulation);
Row("dated mail runs of the 10 logs",
    Bench::PeakMiB([&] { return b.DatedRuns(kSets[0], logs, true); }), "MiB");
b.Remove(kSets[0].accumulation);
for (const std::string& log : logs) std::filesystem::remove(log);
const std::string huge = b.File("HUGE.LOG");
WriteLog(huge, 1000 * kMB / scale);
Row("mail scan of a 1 GB log", Bench::PeakMiB([&] {
      b.Remove("PEAK.ADD");
      return b.Mail(huge, "PEAK.ADD");
    }),
    "MiB");
std::filesystem::remove(huge);
b.Remove("PEAK.ADD");

// 3. A 10 MB scan against 100,000 stored messages.
const std::string small = b.File("SMALL.LOG");
WriteLog(small, 10 * kMB / scale);
const int stored = static_cast<int>(100000 / scale);
b.WriteAccumulation("FULL.SRC", stored);
const double empty = Seconds([&] {
  b.Remove("EMPTY.ADD");
  b.Mail(small, "EMPTY.ADD");
});
const double full = Seconds([&] {
  std::filesystem::copy_file(b.File("FULL.SRC"), b.File("FULL.ADD"),
                             std::filesystem::copy_options::overwrite_existing);
  b.Mail(small, "FULL.ADD");
});
const double copy = Seconds([&] {
  std::filesystem::copy_file(b.File("FULL.SRC"), b.File("FULL.ADD"),
                             std::filesystem::copy_options::overwrite_existing);
});
const double read_once = Seconds([&] {
  zv::DosTextReader reader(zv::kTextPieceLength);
  reader.Open(b.File("FULL.SRC"));
  std::string_view piece;
  std::uint64_t n = 0;
  while (reader.Next(&piece)) n += piece.size();
  if (n == 0) std::puts("empty");
});
std::printf(
    "A %llu MB scan against an accumulation file of %d messages "
    "(%.1f MB)\n",
    static_cast<unsigned long long>(10 / scale), stored,
    static_cast<double>(std::filesystem::file_size(b.File("FULL.SRC"))) / 1e6);
Row("scan, empty accumulation file", empty, "s");
Row("scan, full accumulation file (copy time taken off)", full - copy, "s");
Row("reading the accumulation file once", read_once, "s");
Row("full - empty, in readings of the file (target <= 2)",
    (full - copy - empty) / read_once, "");
std::filesystem::remove_all(dir);
return 0;
}
