// Measures zorvik-cli search on synthetic accumulation files beside
// grep -F (and rg, where installed) for the same word's Shift-JIS
// bytes: 1 GB in ten monthly files of board messages (Japanese text with
// half-width kana, full-width letters and ASCII; 釣果 in half the
// messages), the results written to a file by each. Every row gives the
// whole process's CPU time (user and system), the wall time and the
// peak memory, and ZORVIK's over the peer's.
//
// Usage: search_bench [DIR] [--quick] [--keep]   (DIR: a short directory,
// made when missing, default a new one under /tmp; --quick uses a tenth
// of every size; --keep leaves the files there)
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

#include "foundation/core/sjis_utf8.h"

#include "bench_support.h"

namespace {

using zv::bench::Cost;
using zv::bench::Installed;
using zv::bench::kMB;
using zv::bench::Random;
using zv::bench::RgPattern;
using zv::bench::Run;

std::string Sjis(const char* utf8) { return *zv::Utf8ToSjis(utf8); }

// Words of the synthetic text; the searched ones stand in a few lines.
const std::vector<std::string>& Vocabulary() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const char* s :
         {"今週末の",   "例会",     "ですが、",     "会場が",
          "いつもの",   "駅前の",   "会議室に",     "変わりました。",
          "時間は",     "午後２時", "からです。",   "お手数ですが、",
          "皆さんにも", "伝えて",   "ください。",   "ノート",
          "パソコンの", "電池が",   "もちません。", "ﾊﾟｿｺﾝ",
          "ﾒｰﾙ",        "ＢＢＳ",   "ＩＤ",         "14400bps",
          "AT&K3",      "ZORVIK",   "log",          "、",
          "。",         "　"})
      w.push_back(Sjis(s));
    return w;
  }();
  return words;
}

std::string Line(Random& r) {
  std::string line;
  const std::uint32_t count = 4 + r.Next(14);
  for (std::uint32_t i = 0; i < count; ++i)
    line +=
        Vocabulary()[r.Next(static_cast<std::uint32_t>(Vocabulary().size()))];
  // The words the bench looks for, now and then, in their forms.
  const std::uint32_t rare = r.Next(400);
  if (rare == 0) line += Sjis("公民館");
  if (rare == 1) line += Sjis("モデム");
  if (rare == 2) line += Sjis("ﾓﾃﾞﾑ");
  if (rare == 3) line += "modem";
  if (rare == 4) line += "MODEM";
  return line + "\r\n";
}

// A line that holds 釣果, for half the messages.
std::string CatchLine(Random& r) {
  std::string line = Line(r);
  line.insert(0, Sjis("今日の釣果は"));
  return line;
}

// Stored messages under their headers until the file has size bytes.
void WriteAccumulation(const std::string& path, std::uint64_t size,
                       std::uint64_t seed) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Random r;
  r.state ^= seed * 0x2545F4914F6CDD1Du;
  const std::string header =
      "---<<Message06/12/95>>--- Selecting Text ---------------\r\n";
  const std::string title = Sjis("★タイトル (山田)") + "\r\n";
  std::uint64_t written = 0;
  std::uint64_t number = 1000;
  std::string block;
  while (written < size) {
    block = header + "#" + std::to_string(++number) +
            " HGB01234 95/06/12 20:41 x\r\n" + title + Line(r);
    const std::uint32_t lines = 2 + r.Next(14);
    const std::uint32_t catch_at = r.Next(2) == 0 ? r.Next(lines) : lines;
    for (std::uint32_t i = 0; i < lines; ++i)
      block += i == catch_at ? CatchLine(r) : Line(r);
    out << block;
    written += block.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const zv::bench::BenchArgs args =
      zv::bench::ReadBenchArgs("search_bench", argc, argv);
  if (args.dir.empty()) return 1;
  const std::string& dir = args.dir;
  const bool quick = args.quick;
  const bool keep = args.keep;
  const std::uint64_t scale = quick ? 10 : 1;
  const std::string cli = ZORVIK_CLI_PATH;

  // Ten months of one board entry, 100 MB each.
  std::string files;
  for (int month = 1; month <= 10; ++month) {
    char name[32];
    std::snprintf(name, sizeof name, "MSG1%02d%02d.ADD", 95, month);
    WriteAccumulation(dir + "/" + name, 100 * kMB / scale,
                      static_cast<std::uint64_t>(month));
    files += " " + dir + "/" + name;
  }
  std::ofstream(dir + "/ZVFILE.INI", std::ios::binary)
      << "[DefLog]\r\nPath=" << dir << "\r\n[DefWok]\r\nPath=" << dir
      << "\r\n[DefOld]\r\nPath=" << dir
      << "\r\n[Count]\r\nMal=1\r\nMsg=1\r\nOth=0\r\n";
  std::ofstream(dir + "/ZVWORD.INI", std::ios::binary)
      << "[Message]\r\nSEQ1=1\r\nTTL1=B\r\nKEY1=K\r\nFIL1=MSG1yymm.ADD\r\nFLG1="
         "ADD\r\n";

  const bool rg = Installed("rg");
  std::printf("search_bench: %llu MB in 10 files under %s\n",
              static_cast<unsigned long long>(1000 / scale), dir.c_str());
  std::printf(
      "  best of 3 side by side; ratio: zorvik-cli search (its default "
      "threads) over the peer\n");
  std::printf("  %-34s %8s %8s %9s %9s %9s\n", "", "CPU s", "wall s",
              "peak MiB", "CPU ratio", "wall ratio");
  struct Case {
    const char* label;
    const char* word;  // UTF-8
    const char* options;
    const char* goal;  // of the CPU ratio over grep -F
  };
  const Case cases[] = {
      {"kanji 釣果, in half the messages", "釣果", "", "<= 2"},
      {"kanji 公民館, in few", "公民館", "", "<= 2"},
      {"katakana モデム, folded (ﾓﾃﾞﾑ too)", "モデム", "", "<= 2"},
      {"ASCII modem, folded (MODEM too)", "modem", "", "<= 2"},
      {"モデム --exact", "モデム", "--exact ", "<= 2"},
      {"kanji 亀甲, found nowhere", "亀甲", "", "<= 1"},
  };
  for (const Case& c : cases) {
    const std::string word = Sjis(c.word);
    std::ofstream(dir + "/PATTERN", std::ios::binary) << word << "\n";
    std::ofstream(dir + "/RGPATTERN", std::ios::binary)
        << RgPattern(word) << "\n";
    const std::string search = "cd " + dir + " && " + cli + " search " +
                               c.options + "'" + c.word + "' > " + dir +
                               "/SEARCH.OUT";
    const std::string search_one = "cd " + dir + " && " + cli +
                                   " search --jobs 1 " + c.options + "'" +
                                   c.word + "' > " + dir + "/SEARCH.OUT";
    const std::string grep = "LC_ALL=C grep -a -F -f " + dir + "/PATTERN" +
                             files + " > " + dir + "/GREP.OUT";
    const std::string ripgrep = "rg --no-config -a -f " + dir + "/RGPATTERN" +
                                files + " > " + dir + "/RG.OUT";
    struct Tool {
      const char* name;
      const std::string* command;
      Cost cost;
    };
    std::vector<Tool> tools = {{"zorvik-cli search", &search, {}},
                               {"zorvik-cli search --jobs 1", &search_one, {}},
                               {"grep -F", &grep, {}}};
    if (rg) tools.push_back({"rg", &ripgrep, {}});
    // Warm, then in turns, so that each runs beside the same load.
    for (Tool& t : tools) {
      Cost warm;
      Run(*t.command, &warm);
    }
    for (int round = 0; round < 3; ++round)
      for (Tool& t : tools) Run(*t.command, &t.cost);
    std::printf("  %s (CPU goal over grep -F %s)\n", c.label, c.goal);
    const Cost& ours = tools[0].cost;
    for (const Tool& t : tools) {
      std::printf("    %-32s %8.3f %8.3f %9.1f", t.name, t.cost.cpu,
                  t.cost.wall, t.cost.memory);
      if (&t.cost != &ours && t.command != &search_one)
        std::printf(" %9.2f %9.2f", ours.cpu / t.cost.cpu,
                    ours.wall / t.cost.wall);
      std::printf("\n");
    }
  }
  Cost one, all;
  Run("cd " + dir + " && " + cli +
          " search --from 9501 --to 9501 modem > /dev/null",
      &one);
  Run("cd " + dir + " && " + cli + " search modem > /dev/null", &all);
  std::printf("  peak memory, search of one file (100 MB) %9.1f MiB\n",
              one.memory);
  std::printf("  peak memory, search of ten files (1 GB)  %9.1f MiB\n",
              all.memory);
  if (!keep) std::filesystem::remove_all(dir);
  return 0;
}
