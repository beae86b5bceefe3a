// The AVX2 build of the probe pass, compiled with -mavx2 (see
// CMakeLists.txt) and called only when the processor has AVX2. Nothing
// from the standard library is instantiated here, so no function built
// for AVX2 can stand in for a plain one elsewhere.
#if defined(ZORVIK_HAVE_AVX2_PASS)
#include "search/core/probe_scan_loop.h"

namespace zv {

std::size_t FindProbeStepAvx2(const ProbeSet& probes, const unsigned char* b,
                              std::size_t from, std::size_t stop,
                              std::uint64_t* mask) {
  return ProbeLoop(ProbeMasks<Avx2Ops>(probes), b, from, stop, mask);
}

std::size_t FindAnyByteAvx2(const AnyBytes& bytes, const unsigned char* b,
                            std::size_t size) {
  return AnyByte<Avx2Ops>(bytes, b, size);
}

}  // namespace zv
#endif
