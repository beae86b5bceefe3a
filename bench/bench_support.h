// What the benchmarks share: a small fixed generator, so every run works
// on the same bytes, the best of a few timings, and milliseconds since a
// point of the steady clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace zv::bench {

using Clock = std::chrono::steady_clock;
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

}  // namespace zv::bench
