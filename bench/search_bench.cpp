// Measures zorvik-cli search on synthetic accumulation files beside
// grep -F for the same word's Shift-JIS bytes: 1 GB in ten monthly
// files of board messages and mail (Japanese text with half-width kana,
// full-width letters and ASCII), the results written to a file by both;
// and the peak memory of a search of one file and of all ten.
//
// Usage: search_bench [DIR] [--quick] [--keep]   (DIR: a short directory,
// default a new one under /tmp; --quick uses a tenth of every size;
// --keep leaves the files there)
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
#include <vector>

#include "foundation/core/sjis_utf8.h"

#include "bench_support.h"

namespace {

using zv::bench::kMB;
using zv::bench::Random;
using zv::bench::Seconds;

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
    for (std::uint32_t i = 2 + r.Next(14); i > 0; --i) block += Line(r);
    out << block;
    written += block.size();
  }
}

// Runs a shell command; its peak resident memory in MiB.
double Run(const std::string& command) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Row(const std::string& what, double value, const char* unit) {
  std::printf("  %-56s %10.3f %s\n", what.c_str(), value, unit);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  bool quick = false;
  bool keep = false;  // leave the files for a profiler
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick")
      quick = true;
    else if (arg == "--keep")
      keep = true;
    else
      dir = arg;
  }
  if (dir.empty()) {
    char name[] = "/tmp/zvsearchXXXXXX";
    if (!mkdtemp(name)) return 1;
    dir = name;
  }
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

  std::printf("search_bench: %llu MB in 10 files under %s\n",
              static_cast<unsigned long long>(1000 / scale), dir.c_str());
  struct Case {
    const char* label;
    const char* word;  // UTF-8
    const char* options;
  };
  const Case cases[] = {
      {"kanji word 公民館", "公民館", ""},
      {"katakana word モデム (finds ﾓﾃﾞﾑ too)", "モデム", ""},
      {"ASCII word modem (finds MODEM too)", "modem", ""},
      {"モデム --exact", "モデム", "--exact "},
      {"kanji word 亀甲, which stands nowhere", "亀甲", ""},
  };
  for (const Case& c : cases) {
    const std::string word = Sjis(c.word);
    std::ofstream(dir + "/PATTERN", std::ios::binary) << word << "\n";
    const std::string grep = "LC_ALL=C grep -a -F -f " + dir + "/PATTERN" +
                             files + " > " + dir + "/GREP.OUT";
    const std::string search = "cd " + dir + " && " + cli + " search " +
                               c.options + "'" + c.word + "' > " + dir +
                               "/SEARCH.OUT";
    // Side by side in one run, each warm from the other.
    Run(search);
    const double t_grep = Seconds([&] { Run(grep); });
    const double t_search = Seconds([&] { Run(search); });
    std::printf("  %s\n", c.label);
    Row("    grep -F, writing its matching lines", t_grep, "s");
    Row("    zorvik-cli search, writing its matching messages", t_search, "s");
    Row("    search / grep (target <= 2)", t_search / t_grep, "");
  }
  const std::string one = "cd " + dir + " && " + cli +
                          " search --from 9501 --to 9501 modem > /dev/null";
  const std::string all =
      "cd " + dir + " && " + cli + " search modem > /dev/null";
  Row("peak memory, search of one file (100 MB)", Run(one), "MiB");
  Row("peak memory, search of ten files (1 GB)", Run(all), "MiB");
  if (!keep) std::filesystem::remove_all(dir);
  return 0;
}
