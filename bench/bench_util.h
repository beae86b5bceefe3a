// What every benchmark needs: milliseconds since a point of the steady
// clock.
#pragma once

#include <chrono>

namespace zv::bench {

inline double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now() - since)
      .count();
}

}  // namespace zv::bench
