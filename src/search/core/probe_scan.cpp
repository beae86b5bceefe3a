/*
 * Chooses at run time which build of the two byte scans runs, AVX2, SSE2 or plain bytes, and
 * returns its result unchanged. Both entry points resolve the pass through Chosen first, then
 * switch on it.
 */
#include "search/core/probe_scan.h"

#include "search/core/probe_scan_loop.h"

namespace zv {

#if defined(ZORVIK_HAVE_AVX2_PASS)
// In probe_scan_avx2.cpp.
std::size_t FindProbeStepAvx2(const ProbeSet& probes, const unsigned char* b,
                              std::size_t from, std::size_t stop,
                              std::uint64_t* mask);
std::size_t FindAnyByteAvx2(const AnyBytes& bytes, const unsigned char* b,
                            std::size_t size);
#endif

namespace {

// A pass asked for by name but not available gives way to the best one that is, just as kBest
// does.
PiecePass Chosen(PiecePass pass) {
  if (pass == PiecePass::kBest || !HasPiecePass(pass))
    return HasPiecePass(PiecePass::kAvx2)   ? PiecePass::kAvx2
           : HasPiecePass(PiecePass::kSse2) ? PiecePass::kSse2
                                            : PiecePass::kBytes;
  return pass;
}

}  // namespace

// A step needs 65 bytes before `stop`, since a pair's second byte may be read at q + 64. With from
// 0 and stop 128, only offset 0 is tried; without a hit 64 comes back, and the caller must search
// the rest.
std::size_t FindProbeStep(const ProbeSet& probes, const char* text,
                          std::size_t from, std::size_t stop,
                          std::uint64_t* mask, PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  switch (Chosen(pass)) {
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

std::size_t FindAnyByte(const AnyBytes& bytes, const char* text,
                        std::size_t size, PiecePass pass) {
  // Unsigned, so that bytes from 0x80 up equal the unsigned values in `bytes`.
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  switch (Chosen(pass)) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return FindAnyByteAvx2(bytes, b, size);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return AnyByte<Sse2Ops>(bytes, b, size);
#endif
    default:
      return AnyByte<ByteOps>(bytes, b, size);
  }
}

}  // namespace zv
