#include "search/core/probe_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "search/core/probe_scan_loop.h"

namespace zv {

#if defined(ZORVIK_HAVE_AVX2_PASS)
// In probe_scan_avx2.cpp.
std::size_t FindProbeStepAvx2(const ProbeSet& probes, const unsigned char* b,
                              std::size_t from, std::size_t stop,
                              std::uint64_t* mask);
#endif

namespace {

#if defined(__SSE2__)
struct Sse2Ops {
  using V = __m128i;
  static constexpr int kWidth = 16;
  static V Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static V Splat(unsigned char c) {
    return _mm_set1_epi8(static_cast<char>(c));
  }
  static V Eq(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static std::uint32_t Bits(V v) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
  }
};
#endif

// One byte as a vector of one: 0xFF where equal.
struct ByteOps {
  using V = unsigned char;
  static constexpr int kWidth = 1;
  static V Load(const unsigned char* p) { return *p; }
  static V Splat(unsigned char c) { return c; }
  static V Eq(V a, V b) { return a == b ? 0xFF : 0; }
  static V Or(V a, V b) { return static_cast<V>(a | b); }
  static V And(V a, V b) { return static_cast<V>(a & b); }
  static std::uint32_t Bits(V v) { return v >> 7; }
};

}  // namespace

std::size_t FindProbeStep(const ProbeSet& probes, const char* text,
                          std::size_t from, std::size_t stop,
                          std::uint64_t* mask, PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  if (pass == PiecePass::kBest || !HasPiecePass(pass))
    pass = HasPiecePass(PiecePass::kAvx2)   ? PiecePass::kAvx2
           : HasPiecePass(PiecePass::kSse2) ? PiecePass::kSse2
                                            : PiecePass::kBytes;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return FindProbeStepAvx2(probes, b, from, stop, mask);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return ProbeLoop(ProbeMasks<Sse2Ops>(probes), b, from, stop, mask);
#endif
    default:
      return ProbeLoop(ProbeMasks<ByteOps>(probes), b, from, stop, mask);
  }
}

}  // namespace zv
