// The AVX2 build of the probe pass, compiled with -mavx2 (see
// CMakeLists.txt) and called only when the processor has AVX2. Nothing
// from the standard library is instantiated here, so no function built
// for AVX2 can stand in for a plain one elsewhere.
#if defined(ZORVIK_HAVE_AVX2_PASS)
#include <immintrin.h>

#include "search/core/probe_scan_loop.h"

namespace zv {

namespace {

struct Avx2Ops {
  using V = __m256i;
  static constexpr int kWidth = 32;
  static V Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static V Splat(unsigned char c) {
    return _mm256_set1_epi8(static_cast<char>(c));
  }
  static V Eq(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static std::uint32_t Bits(V v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
  }
};

}  // namespace

std::size_t FindProbeStepAvx2(const ProbeSet& probes, const unsigned char* b,
                              std::size_t from, std::size_t stop,
                              std::uint64_t* mask) {
  return ProbeLoop(ProbeMasks<Avx2Ops>(probes), b, from, stop, mask);
}

}  // namespace zv
#endif
