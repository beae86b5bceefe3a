// Log dump speed: copying a 100 MB capture log into the display file
// (target: within 0.5 s) and reading one page of 32 lines at any depth
// of it (target: within 16 ms). Usage: log_dump_bench [megabytes].
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "viewing/core/display_file.h"

namespace {

using zv::bench::Millis;

// Lines of a BBS session: number lines, Shift-JIS text, a long line now
// and then (cut into pieces), prompts.
void WriteLog(const std::string& path, std::uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  const std::string text = "\x94\xad\x90\x4d\x8e\xd2\x81\x46 HGB01234 ";
  const std::string long_line(300, 'x');
  std::uint64_t written = 0;
  for (int i = 0; written < bytes; ++i) {
    std::string line = "#" + std::to_string(i) + " " + text +
                       (i % 50 == 0 ? long_line : "body text") + "\r\n";
    out << line;
    written += line.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t megabytes =
      argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  char dir_name[] = "/tmp/zvbenchXXXXXX";
  if (!::mkdtemp(dir_name)) return 1;
  const std::string dir = dir_name;
  const std::string log = dir + "/KZ.LOG";
  const std::string display = dir + "/DISPLAY.TMP";
  WriteLog(log, megabytes * 1024 * 1024);

  const auto start = std::chrono::steady_clock::now();
  const bool built = zv::BuildLogDisplay(log, display);
  const double build_ms = Millis(start);
  const zv::DisplayIndex& index = zv::SharedDisplayIndex();
  std::printf("log dump of %llu MB: %s in %.1f ms (%lld lines; target 500)\n",
              static_cast<unsigned long long>(megabytes),
              built ? "built" : "FAILED", build_ms,
              static_cast<long long>(index.lines()));

  double worst = 0;
  for (int step = 0; step <= 10; ++step) {
    const std::int64_t top = index.lines() * step / 10;
    const auto t = std::chrono::steady_clock::now();
    const auto page = zv::ReadDisplayLines(display, index, top, 32);
    const double ms = Millis(t);
    if (!page)
      std::printf("page at %lld: FAILED\n", static_cast<long long>(top));
    if (ms > worst) worst = ms;
  }
  std::printf("one page at any depth: at most %.3f ms (target 16)\n", worst);
  std::filesystem::remove_all(dir);
  return built ? 0 : 1;
}
