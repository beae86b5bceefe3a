#include "foundation/core/piece_scan.h"

#include "foundation/core/piece_scan_loop.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {

// Built with AVX2 in piece_scan_avx2.cpp where the compiler targets x86.
std::size_t SkipToLeadPieceAvx2(const unsigned char* text, std::size_t from,
                                std::size_t stop, std::size_t size,
                                std::size_t max_piece, const PieceLeads& leads);
std::size_t FindLoneLfAvx2(const unsigned char* text, std::size_t size);

namespace {

// Any processor: byte by byte.
struct ByteMasks {
  PieceLeads leads;
  void Block(const unsigned char* p, std::uint64_t* lf,
             std::uint64_t* lead) const {
    std::uint64_t f = 0;
    std::uint64_t d = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
      f |= std::uint64_t{p[i] == '\n'} << i;
      d |= std::uint64_t{IsLead(p[i], leads)} << i;
    }
    *lf = f;
    *lead = d;
  }
};

#if defined(__SSE2__)
// Every x86-64 processor: 16 bytes at a time.
struct Sse2Masks {
  __m128i nl, a, b, c;
  explicit Sse2Masks(const PieceLeads& leads)
      : nl(_mm_set1_epi8('\n')),
        a(_mm_set1_epi8(static_cast<char>(leads.bytes[0]))),
        b(_mm_set1_epi8(static_cast<char>(leads.bytes[1]))),
        c(_mm_set1_epi8(static_cast<char>(leads.bytes[2]))) {}
  void Block(const unsigned char* p, std::uint64_t* lf,
             std::uint64_t* lead) const {
    std::uint64_t f = 0;
    std::uint64_t d = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i v =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const __m128i hit =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)),
                       _mm_cmpeq_epi8(v, c));
      f |= std::uint64_t{static_cast<std::uint16_t>(
               _mm_movemask_epi8(_mm_cmpeq_epi8(v, nl)))}
           << (16 * i);
      d |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hit))}
           << (16 * i);
    }
    *lf = f;
    *lead = d;
  }
};
#endif

PiecePass ChoosePass() {
#if defined(ZORVIK_HAVE_AVX2_PASS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return PiecePass::kAvx2;
#endif
#if defined(__SSE2__)
  return PiecePass::kSse2;
#else
  return PiecePass::kBytes;
#endif
}

const PiecePass kBestPass = ChoosePass();

}  // namespace

bool HasPiecePass(PiecePass pass) {
  switch (pass) {
    case PiecePass::kAvx2:
      return kBestPass == PiecePass::kAvx2;
    case PiecePass::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    default:
      return true;
  }
}

std::size_t SkipToLeadPiece(const char* text, std::size_t from,
                            std::size_t stop, std::size_t size,
                            std::size_t max_piece, PieceLeads leads,
                            PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  if (pass == PiecePass::kBest || !HasPiecePass(pass)) pass = kBestPass;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return SkipToLeadPieceAvx2(b, from, stop, size, max_piece, leads);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return SkipLoop(Sse2Masks(leads), b, from, stop, size, max_piece, leads);
#endif
    default:
      return SkipLoop(ByteMasks{leads}, b, from, stop, size, max_piece, leads);
  }
}

std::size_t PieceEnd(const char* text, std::size_t start, std::size_t size,
                     std::size_t max_piece) {
  return NextPieceStart(reinterpret_cast<const unsigned char*>(text), start,
                        size, max_piece);
}

std::size_t FindLoneLf(const char* text, std::size_t size, PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  constexpr PieceLeads kCr{{'\r', '\r', '\r'}};
  if (pass == PiecePass::kBest || !HasPiecePass(pass)) pass = kBestPass;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return FindLoneLfAvx2(b, size);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return LoneLfLoop(Sse2Masks(kCr), b, size);
#endif
    default:
      return LoneLfLoop(ByteMasks{kCr}, b, size);
  }
}

const char* PieceScanKind() {
  switch (kBestPass) {
    case PiecePass::kAvx2:
      return "avx2";
    case PiecePass::kSse2:
      return "sse2";
    default:
      return "bytes";
  }
}

}  // namespace zv
