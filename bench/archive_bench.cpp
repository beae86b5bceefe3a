// Measures whole zorvik-cli runs beside their peers on the synthetic
// capture logs (the generator's default mix, 40 % mail): imports of ten
// 20 MB logs of one month with the demo's four entries (mail, two
// boards, one other), with the mail entry alone and with the mail entry
// and four boards that store nearly every message; the mbox and Maildir
// exports of what was stored; the title list of a month of 400,000
// mails; and an import into that month. Every row gives ZORVIK's whole
// process CPU time (user and system), wall time and peak memory, the
// peer's (grep -F and rg for the keywords, grep -c for the headers,
// iconv for the conversion, split for writing as many files) and
// ZORVIK's over the peer's.
//
// Usage: archive_bench [DIR] [--quick] [--keep]   (DIR: a short
// directory, made when missing, default a new one under /tmp; --quick
// uses a tenth of every size; --keep leaves every workspace there)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "capture_log.h"
#include "resources/core/sjis_texts.h"

namespace {

namespace fs = std::filesystem;
using zv::bench::Cost;
using zv::bench::kBoardKeyword;
using zv::bench::kMailKeyword;
using zv::bench::kMB;
using zv::bench::kOtherKeyword;
using zv::bench::Random;
using zv::bench::RgPattern;
using zv::bench::Run;

// A workspace's keyword entries: the mail entry's keyword (none: no
// mail entry), the boards' and the others'.
struct Entries {
  std::string mail;
  std::vector<std::string> boards;
  std::vector<std::string> others;

  std::vector<std::string> Keywords() const {
    std::vector<std::string> all;
    if (!mail.empty()) all.push_back(mail);
    all.insert(all.end(), boards.begin(), boards.end());
    all.insert(all.end(), others.begin(), others.end());
    return all;
  }
};

std::string Section(const char* name, const char* file_head,
                    const std::vector<std::string>& keywords) {
  std::string text = std::string("[") + name + "]\r\n";
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    text += "SEQ" + n + "=" + n + "\r\nTTL" + n + "=T" + n + "\r\nKEY" + n +
            "=" + keywords[i] + "\r\nFIL" + n + "=" + file_head + n +
            "yymm.ADD\r\nFLG" + n + "=ADD\r\n";
  }
  return text;
}

// A new workspace at ws (whatever was there removed) with its settings
// and keyword files, everything in the one directory.
void MakeWorkspace(const std::string& ws, const Entries& entries) {
  fs::remove_all(ws);
  fs::create_directories(ws);
  std::ofstream(ws + "/ZVFILE.INI", std::ios::binary)
      << "[DefLog]\r\nPath=" << ws
      << "\r\nFile=KZyymmdd.LOG\r\nBack=KZyymmdd.***\r\nFlag=2\r\n"
      << "[DefOld]\r\nPath=" << ws << "\r\n[DefWok]\r\nPath=" << ws
      << "\r\n[Count]\r\nMal=" << (entries.mail.empty() ? 0 : 1)
      << "\r\nMsg=" << entries.boards.size()
      << "\r\nOth=" << entries.others.size() << "\r\n";
  std::string words;
  if (!entries.mail.empty())
    words += "[Mail]\r\nTTL1=" + std::string(zv::sjis::kDefaultMailTitle) +
             "\r\nKEY1=" + entries.mail +
             "\r\nFIL1=MAILyymm.ADD\r\nFLG1=ADD\r\n";
  words += Section("Message", "MSG", entries.boards);
  words += Section("Other", "OTH", entries.others);
  std::ofstream(ws + "/ZVWORD.INI", std::ios::binary) << words;
}

double StoredMB(const std::string& ws) {
  std::uint64_t bytes = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(ws))
    if (e.path().extension() == ".ADD") bytes += e.file_size();
  return static_cast<double>(bytes) / 1e6;
}

// A command and its best cost; prepare runs, untimed, before each run.
struct Tool {
  std::string name;
  std::string command;
  std::string prepare;
  Cost cost;
};

// One of each first, then rounds in turn, so that each runs beside the
// same load; ZORVIK's is the first tool.
void Measure(std::vector<Tool>& tools, int rounds) {
  for (int round = -1; round < rounds; ++round)
    for (Tool& t : tools) {
      if (!t.prepare.empty()) std::system(t.prepare.c_str());
      Cost cost;
      if (!Run(t.command, &cost))
        std::fprintf(stderr, "archive_bench: failed: %s\n", t.command.c_str());
      if (round >= 0) {
        t.cost.cpu = std::min(t.cost.cpu, cost.cpu);
        t.cost.wall = std::min(t.cost.wall, cost.wall);
        t.cost.memory = std::max(t.cost.memory, cost.memory);
      }
    }
}

void PrintRow(const std::string& label, const char* goal,
              const std::vector<Tool>& tools) {
  std::printf("  %s (goal %s)\n", label.c_str(), goal);
  const Cost& ours = tools[0].cost;
  for (const Tool& t : tools) {
    std::printf("    %-34s %8.3f %8.3f %9.1f", t.name.c_str(), t.cost.cpu,
                t.cost.wall, t.cost.memory);
    if (&t != &tools[0])
      std::printf(" %9.2f %9.2f", ours.cpu / t.cost.cpu,
                  ours.wall / t.cost.wall);
    std::printf("\n");
  }
}

struct Bench {
  std::string dir;
  std::string logs;  // the folder of the logs
  std::string log_files;
  std::string cli = ZORVIK_CLI_PATH;
  bool rg = zv::bench::Installed("rg");
  bool keep = false;  // --keep: every workspace stays, for a profiler

  std::string File(const char* name) const { return dir + "/" + name; }
  void Drop(const std::string& path) const {
    if (!keep) fs::remove_all(path);
  }

  // grep -F (and rg) for the keywords over the logs, writing the lines.
  std::vector<Tool> KeywordPeers(const std::vector<std::string>& keywords) {
    std::ofstream grep_patterns(File("PATTERN"), std::ios::binary);
    std::ofstream rg_patterns(File("RGPATTERN"), std::ios::binary);
    for (const std::string& k : keywords) {
      grep_patterns << k << "\n";
      rg_patterns << RgPattern(k) << "\n";
    }
    std::vector<Tool> peers = {{"grep -F",
                                "LC_ALL=C grep -a -h -F -f " + File("PATTERN") +
                                    log_files + " > " + File("GREP.OUT"),
                                "",
                                {}}};
    if (rg)
      peers.push_back({"rg",
                       "rg --no-config -a -N -I -f " + File("RGPATTERN") +
                           log_files + " > " + File("RG.OUT"),
                       "",
                       {}});
    return peers;
  }

  // zorvik-cli import of the logs into a new workspace of the entries
  // (made again before each run) beside grep -F and rg for their
  // keywords; the workspace is left as the last import made it.
  // june_mail: a mail accumulation file the month holds before each.
  void Import(const std::string& label, const char* goal, const std::string& ws,
              const Entries& entries, const std::string& june_mail = "") {
    std::vector<Tool> tools = {
        {"zorvik-cli import",
         "cd " + ws + " && " + cli + " import " + logs + " > IMPORT.OUT",
         "",
         {}}};
    MakeWorkspace(ws, entries);
    // The workspace made again by the shell, so that its time is not
    // counted: the settings kept aside once.
    const std::string aside = ws + ".INI";
    fs::remove_all(aside);
    fs::create_directories(aside);
    fs::copy(ws + "/ZVFILE.INI", aside);
    fs::copy(ws + "/ZVWORD.INI", aside);
    if (!june_mail.empty()) fs::copy_file(june_mail, aside + "/MAIL9506.ADD");
    tools[0].prepare = "rm -rf " + ws + " && cp -r " + aside + " " + ws;
    for (Tool& peer : KeywordPeers(entries.Keywords())) tools.push_back(peer);
    Measure(tools, 3);
    char stored[96];
    std::snprintf(stored, sizeof stored, ", %.1f MB stored", StoredMB(ws));
    PrintRow(label + stored, goal, tools);
    fs::remove_all(aside);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const zv::bench::BenchArgs args =
      zv::bench::ReadBenchArgs("archive_bench", argc, argv);
  if (args.dir.empty()) return 1;
  const std::string& dir = args.dir;
  const bool quick = args.quick;
  const std::uint64_t scale = quick ? 10 : 1;
  Bench b;
  b.dir = dir;
  b.keep = args.keep;
  b.logs = b.File("LOGS");
  fs::create_directories(b.logs);
  {
    Random r;
    std::uint64_t number = 1000000;
    for (int i = 1; i <= 10; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/KZ9506%02d.LOG", i);
      zv::bench::WriteLog(b.logs + name, 20 * kMB / scale, r, number);
      b.log_files += " " + b.logs + name;
    }
  }
  const unsigned long long log_mb = 20 / scale;
  std::printf(
      "archive_bench: 10 logs of %llu MB of June 1995 (40 %% mail) under %s\n",
      log_mb, dir.c_str());
  std::printf(
      "  warm cache, one run of each, then the best of 3 in turns; ratio: "
      "ZORVIK over the peer\n");
  std::printf("    %-34s %8s %8s %9s %9s %9s\n", "", "CPU s", "wall s",
              "peak MiB", "CPU ratio", "wall ratio");

  char size[64];
  std::snprintf(size, sizeof size, "10 x %llu MB", log_mb);
  // The demo's four entries, on the generator's keywords.
  b.Import(std::string("import ") + size +
               ", the demo's 4 entries (mail, 2 boards, 1 other)",
           "<= 1.5 x grep -F", b.File("DEMO"),
           {kMailKeyword, {kBoardKeyword, "topic"}, {kOtherKeyword}});
  b.Drop(b.File("DEMO"));
  b.Import(std::string("import ") + size + ", mail entry only",
           "<= 1.2 x grep -F", b.File("MAIL"), {kMailKeyword, {}, {}});
  b.Drop(b.File("MAIL"));
  // Every board message under "title", mail displays too under
  // "subject": nearly every message stored, some of them twice.
  const std::string all = b.File("ALL");
  b.Import(
      std::string("import ") + size +
          " (the 1 GB row scaled down), mail + 4 boards, nearly all stored",
      "<= 2 x grep -F", all,
      {kMailKeyword, {"title", "topic", kBoardKeyword, "subject"}, {}});

  // The exports of what that import stored.
  const double stored = StoredMB(all);
  {
    const std::string mbox = b.File("OUT.mbox");
    std::vector<Tool> tools = {
        {"zorvik-cli export --format mbox",
         "cd " + all + " && " + b.cli + " export --format mbox " + mbox +
             " > /dev/null",
         "rm -f " + mbox,
         {}},
        {"iconv -c -f CP932 -t UTF-8",
         "iconv -c -f CP932 -t UTF-8 " + all + "/*.ADD > " +
             b.File("ICONV.OUT"),
         "",
         {}}};
    Measure(tools, 3);
    char label[160];
    std::snprintf(label, sizeof label,
                  "export mbox of %.1f MB stored: %.1f MB/s in, %.1f MiB peak",
                  stored, stored / tools[0].cost.wall, tools[0].cost.memory);
    PrintRow(label, ">= 200 MB/s, <= 32 MiB", tools);
    fs::remove(mbox);
    fs::remove(b.File("ICONV.OUT"));
  }
  b.Drop(all);

  // A month of 400,000 stored mails: its title list, an import into it
  // and its Maildir export.
  const int mails = static_cast<int>(400000 / scale);
  const std::string month = b.File("MAIL9506.SRC");
  zv::bench::WriteMailAccumulation(month, mails);
  const std::string ws = b.File("MONTH");
  MakeWorkspace(ws, {kMailKeyword, {}, {}});
  fs::copy_file(month, ws + "/MAIL9506.ADD");
  {
    std::vector<Tool> tools = {
        {"zorvik-cli titles mail 1",
         "cd " + ws + " && " + b.cli +
             " titles --accumulated --base-date 06/12/95 mail 1 > " +
             b.File("TITLES.OUT"),
         "",
         {}},
        {"grep -c of the headers",
         "LC_ALL=C grep -a -c -F -e '---<<Mail' " + ws + "/MAIL9506.ADD > " +
             b.File("GREP.OUT"),
         "",
         {}}};
    Measure(tools, 3);
    // The lines printed but the list's heading.
    std::ifstream titles(b.File("TITLES.OUT"), std::ios::binary);
    long listed = -1;
    for (std::string line; std::getline(titles, line);) ++listed;
    char label[96];
    std::snprintf(label, sizeof label, "titles mail 1, %d mails (%ld listed)",
                  mails, listed);
    PrintRow(label, "<= 3 x, <= 32 MiB", tools);
  }
  {
    const int count = static_cast<int>(50000 / scale);
    const std::string small = b.File("SMALL");
    MakeWorkspace(small, {kMailKeyword, {}, {}});
    zv::bench::WriteMailAccumulation(small + "/MAIL9506.ADD", count);
    const std::string maildir = b.File("MAILDIR");
    std::vector<Tool> tools = {
        {"zorvik-cli export --format maildir",
         "cd " + small + " && " + b.cli + " export --format maildir " +
             maildir + " > /dev/null",
         "rm -rf " + maildir,
         {}},
        {"split, as many files (no sync)",
         "mkdir -p " + maildir + " && split -a 6 -l 6 " + small +
             "/MAIL9506.ADD " + maildir + "/m",
         "rm -rf " + maildir,
         {}}};
    Measure(tools, 3);
    char label[128];
    std::snprintf(label, sizeof label,
                  "export Maildir of %d mails: %.0f messages/s", count,
                  count / tools[0].cost.wall);
    PrintRow(label, ">= 5,000 messages/s", tools);
    b.Drop(maildir);
    b.Drop(small);
  }
  char label[128];
  std::snprintf(label, sizeof label,
                "import %s, mail entry, into a month of %d mails", size, mails);
  b.Import(label, "peak <= 16 MiB", ws, {kMailKeyword, {}, {}}, month);
  b.Drop(dir);
  return 0;
}
