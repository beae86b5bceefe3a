// Numbers for generated fixtures: the same run for the same seed, on
// every machine.
#pragma once

#include <cstdint>

namespace zv::test {

// Numbers below a bound, the same run for the same seed.
struct Lcg {
  std::uint64_t state;
  std::uint32_t operator()(std::uint32_t below) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state >> 33) % below;
  }
};

}  // namespace zv::test
