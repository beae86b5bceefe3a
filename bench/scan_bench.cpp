// Measures the scanners on synthetic capture logs: the mail and board
// scans of a 100 MB log against grep -F for the same keyword, the peak
// memory of a scan of 10 MB and of 1 GB, and a 10 MB scan against an
// accumulation file of 100,000 messages against one of none.
//
// Usage: scan_bench [DIR] [--quick]   (DIR: a short directory, default
// a new one under /tmp; --quick uses a tenth of every size)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "extraction/core/scanners.h"
#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"

#include "bench_support.h"

namespace {

using zv::bench::kMB;
using zv::bench::Random;
using zv::bench::Seconds;

const std::string kMailKeyword(zv::sjis::kSenderMark);
const std::string kBoardKeyword(zv::sjis::kDefaultBoardKeyword);

std::string Number(std::uint64_t n) {
  std::string s = "#";
  s += std::to_string(n);
  return s;
}

std::string BodyLine(Random& r) {
  static const std::string words[] = {
      "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd",
      "ZORVIK",
      "BBS",
      "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57",
      "capture",
      "12:30",
      "\x81\x9a",
      "log"};
  std::string line;
  const std::uint32_t count = 3 + r.Next(12);
  for (std::uint32_t i = 0; i < count; ++i) line += words[r.Next(8)] + " ";
  return line + "\r\n";
}

// Mail displays, board messages, prompts, re-read duplicates and long
// lines, until the log has size bytes.
void WriteLog(const std::string& path, std::uint64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Random r;
  std::uint64_t number = 1000000;
  std::uint64_t written = 0;
  std::string last_block;
  const std::string prompt =
      std::string(zv::sjis::kPromptNumberOrCommand) + " (1-99)>\r\n";
  while (written < size) {
    std::string block;
    const std::uint32_t kind = r.Next(10);
    if (kind < 4) {  // a mail display
      block = Number(++number) + " 95/06/12 14:30 subject\r\n";
      block += "\x8c\x8f\x96\xbc\x81\x46 hello\r\n";
      block += kMailKeyword + "ZV" + std::to_string(r.Next(99999)) + "\r\n";
      for (std::uint32_t i = r.Next(8); i > 0; --i) block += BodyLine(r);
    } else if (kind < 8) {  // a board message, a third with the keyword
      block = Number(++number) + " " +
              (r.Next(3) == 0 ? kBoardKeyword : std::string("topic")) +
              " title\r\n";
      for (std::uint32_t i = 1 + r.Next(10); i > 0; --i) block += BodyLine(r);
    } else if (kind == 8) {  // a long line
      block = std::string(300 + r.Next(400), 'x') + "\r\n";
    } else {  // the previous message read again
      block = last_block;
    }
    block += prompt;
    if (kind < 8) last_block = block;
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
}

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
  int Board(const std::string& log, const char* file) const {
    return zv::ExtractBoardMessages(
        setup, log, "1,T," + kBoardKeyword + "," + file + ",NEW");
  }
  void Remove(const char* name) const { std::filesystem::remove(File(name)); }

  double Grep(const std::string& log, const std::string& keyword) const {
    std::ofstream(File("PATTERN"), std::ios::binary) << keyword << "\n";
    const std::string command = "LC_ALL=C grep -a -F -f " + File("PATTERN") +
                                " " + log + " > " + File("GREP.OUT");
    return Seconds([&] {
      if (std::system(command.c_str()) < 0) std::perror("grep");
    });
  }

  // Peak resident memory of a mail scan of a log of size bytes, in a
  // child process of its own so that nothing else counts.
  double PeakMiB(std::uint64_t size) const {
    const std::string log = File("PEAK.LOG");
    WriteLog(log, size);
    const pid_t child = fork();
    if (child == 0) {
      Remove("PEAK.ADD");
      _exit(Mail(log, "PEAK.ADD") == zv::kScanDone ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::filesystem::remove(log);
    Remove("PEAK.ADD");
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  }

  // An accumulation file of n stored mail messages.
  void WriteAccumulation(const char* name, int n) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    Random r;
    for (int i = 0; i < n; ++i) {
      out << "---<<Mail06/12/95>>--- Selecting Text ---------------\r\n"
          << Number(500000 + static_cast<std::uint64_t>(i))
          << " 95/06/01 old\r\nsubject\r\n"
          << kMailKeyword << "ZV1\r\n"
          << BodyLine(r) << BodyLine(r);
    }
  }
};

void Row(const char* what, double value, const char* unit) {
  std::printf("  %-52s %10.3f %s\n", what, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick")
      quick = true;
    else
      dir = arg;
  }
  if (dir.empty()) {
    char name[] = "/tmp/zvbenchXXXXXX";
    if (!mkdtemp(name)) return 1;
    dir = name;
  }
  const std::uint64_t scale = quick ? 10 : 1;
  Bench b(dir);

  // 1. Mail and board scans of a 100 MB log beside grep -F.
  const std::string log = b.File("BIG.LOG");
  const std::uint64_t big = 100 * kMB / scale;
  WriteLog(log, big);
  const double mail = Seconds([&] {
    b.Remove("MAIL.ADD");
    b.Mail(log, "MAIL.ADD");
  });
  const double board = Seconds([&] { b.Board(log, "MSG.ADD"); });
  const double grep_mail = b.Grep(log, kMailKeyword);
  const double grep_board = b.Grep(log, kBoardKeyword);
  std::printf("Scans of a %llu MB capture log (best of 3, warm cache)\n",
              static_cast<unsigned long long>(big / kMB));
  Row("mail scan", mail, "s");
  Row("grep -F mail keyword > file", grep_mail, "s");
  Row("mail scan / grep (target <= 2)", mail / grep_mail, "");
  Row("board scan", board, "s");
  Row("grep -F board keyword > file", grep_board, "s");
  Row("board scan / grep (target <= 2)", board / grep_board, "");
  std::filesystem::remove(log);

  // 2. Peak memory, flat in the log's size.
  std::printf("Peak memory of a mail scan (whole process)\n");
  Row("10 MB log", b.PeakMiB(10 * kMB / scale), "MiB");
  Row("1 GB log", b.PeakMiB(1000 * kMB / scale), "MiB");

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
    std::filesystem::copy_file(
        b.File("FULL.SRC"), b.File("FULL.ADD"),
        std::filesystem::copy_options::overwrite_existing);
    b.Mail(small, "FULL.ADD");
  });
  const double copy = Seconds([&] {
    std::filesystem::copy_file(
        b.File("FULL.SRC"), b.File("FULL.ADD"),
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
      static_cast<double>(std::filesystem::file_size(b.File("FULL.SRC"))) /
          1e6);
  Row("scan, empty accumulation file", empty, "s");
  Row("scan, full accumulation file (copy time taken off)", full - copy, "s");
  Row("reading the accumulation file once", read_once, "s");
  Row("full - empty, in readings of the file (target <= 2)",
      (full - copy - empty) / read_once, "");
  std::filesystem::remove_all(dir);
  return 0;
}
