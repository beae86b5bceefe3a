// The AVX2 build of the pass, compiled with -mavx2 (see CMakeLists.txt)
// and called only when the processor has AVX2. Nothing from the
// standard library is instantiated here, so no function built for AVX2
// can stand in for a plain one elsewhere.
#if defined(ZORVIK_HAVE_AVX2_PASS)
#include <immintrin.h>

#include "foundation/core/piece_scan_loop.h"

namespace zv {

namespace {

struct Avx2Masks {
  __m256i nl, a, b, c;
  explicit Avx2Masks(const PieceLeads& leads)
      : nl(_mm256_set1_epi8('\n')),
        a(_mm256_set1_epi8(static_cast<char>(leads.bytes[0]))),
        b(_mm256_set1_epi8(static_cast<char>(leads.bytes[1]))),
        c(_mm256_set1_epi8(static_cast<char>(leads.bytes[2]))) {}
  void Block(const unsigned char* p, std::uint64_t* lf,
             std::uint64_t* lead) const {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    *lf = Bits(_mm256_cmpeq_epi8(lo, nl), _mm256_cmpeq_epi8(hi, nl));
    *lead = Bits(Hits(lo), Hits(hi));
  }
  __m256i Hits(__m256i v) const {
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b)),
        _mm256_cmpeq_epi8(v, c));
  }
  static std::uint64_t Bits(__m256i lo, __m256i hi) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lo))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))}
               << 32;
  }
};

}  // namespace

std::size_t SkipToLeadPieceAvx2(const unsigned char* text, std::size_t from,
                                std::size_t stop, std::size_t size,
                                std::size_t max_piece,
                                const PieceLeads& leads) {
  return SkipLoop(Avx2Masks(leads), text, from, stop, size, max_piece, leads);
}

std::size_t FindLoneLfAvx2(const unsigned char* text, std::size_t size) {
  return LoneLfLoop(Avx2Masks(PieceLeads{{'\r', '\r', '\r'}}), text, size);
}

void MarkLinesAvx2(const unsigned char* text, std::size_t size,
                   unsigned char lead, const LineMarks& marks) {
  MarkLoop(Avx2Masks(PieceLeads{{lead, lead, lead}}), text, size, lead, marks);
}

}  // namespace zv
#endif
