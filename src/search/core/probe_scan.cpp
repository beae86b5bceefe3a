#include "search/core/probe_scan.h"

#include "search/core/probe_scan_loop.h"

namespace zv {

#if defined(ZORVIK_HAVE_AVX2_PASS)
// In probe_scan_avx2.cpp.
std::size_t FindProbeStepAvx2(const ProbeSet& probes, const unsigned char* b,
                              std::size_t from, std::size_t stop,
                              std::uint64_t* mask);
#endif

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
