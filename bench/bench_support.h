// What the benchmarks share: a small fixed generator, so every run works
// on the same bytes, the best of a few timings, and milliseconds since a
// point of the steady clock; shell commands run as child processes with
// their CPU time, wall time and peak memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace zv::bench {

using Clock = std::chrono::steady_clock;

// The command line every benchmark takes: [DIR] [--quick] [--keep].
struct BenchArgs {
  std::string dir;     // the folder to work in; "" when it cannot be made
  bool quick = false;  // a tenth of the sizes
  bool keep = false;   // leave the files there (for a profiler)
};

// DIR is made where missing; without one, a new folder under /tmp named
// after the program.
inline BenchArgs ReadBenchArgs(const char* program, int argc, char** argv) {
  BenchArgs args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick")
      args.quick = true;
    else if (arg == "--keep")
      args.keep = true;
    else
      args.dir = arg;
  }
  if (args.dir.empty()) {
    std::string name = std::string("/tmp/") + program + "XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      std::fprintf(stderr, "%s: cannot make a folder in /tmp\n", program);
      return args;
    }
    args.dir = name;
    return args;
  }
  std::error_code error;
  std::filesystem::create_directories(args.dir, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot make %s\n", program, args.dir.c_str());
    args.dir.clear();
  }
  return args;
}
inline constexpr std::uint64_t kMB = 1000 * 1000;

struct Random {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  std::uint32_t Next(std::uint32_t below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state % below);
  }
};

// The best wall-clock seconds of `times` runs.
inline double Seconds(const std::function<void()>& run, int times = 3) {
  double best = 1e30;
  for (int i = 0; i < times; ++i) {
    const auto start = Clock::now();
    run();
    const std::chrono::duration<double> took = Clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

inline double Millis(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since)
      .count();
}

struct Cost {
  double cpu = 1e30;   // s, user and system of the whole process
  double wall = 1e30;  // s
  double memory = 0;   // MiB, peak resident
};

// Runs a shell command (its cost kept where it is the least so far);
// false when it failed.
inline bool Run(const std::string& command, Cost* cost) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> wall = Clock::now() - start;
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  cost->cpu =
      std::min(cost->cpu, seconds(usage.ru_utime) + seconds(usage.ru_stime));
  cost->wall = std::min(cost->wall, wall.count());
  cost->memory =
      std::max(cost->memory, static_cast<double>(usage.ru_maxrss) / 1024.0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool Installed(const char* program) {
  return std::system(
             (std::string("command -v ") + program + " > /dev/null 2>&1")
                 .c_str()) == 0;
}

// The pattern as rg takes arbitrary bytes: hex escapes, Unicode off.
inline std::string RgPattern(const std::string& bytes) {
  std::string out = "(?-u:";
  for (const char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
    out += hex;
  }
  return out + ")";
}

}  // namespace zv::bench
