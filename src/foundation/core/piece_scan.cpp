#include "foundation/core/piece_scan.h"

#include <cstring>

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
void MarkLinesAvx2(const unsigned char* text, std::size_t size,
                   unsigned char lead, const LineMarks& marks);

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

void MarkLines(const char* text, std::size_t size, char lead,
               const LineMarks& marks, PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  const auto l = static_cast<unsigned char>(lead);
  const PieceLeads leads{{l, l, l}};
  if (pass == PiecePass::kBest || !HasPiecePass(pass)) pass = kBestPass;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return MarkLinesAvx2(b, size, l, marks);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return MarkLoop(Sse2Masks(leads), b, size, l, marks);
#endif
    default:
      return MarkLoop(ByteMasks{leads}, b, size, l, marks);
  }
}

namespace {

// The pass of SkipToLeadPieceMarked. Leads: a type with Lead(at),
// whether the byte at is a lead, and First(w, starts), the first lead
// among the line starts of word w marked in starts, or kNone.
constexpr std::size_t kNone = ~std::size_t{0};

template <class Leads>
std::size_t MarkedLoop(const Leads& leads, const char* text,
                       const std::uint64_t* lfs, std::size_t from,
                       std::size_t stop, std::size_t size, std::size_t max) {
  const bool words = max >= kBlock + 2;  // a word's lines are pieces
  std::size_t start = from;  // a piece start; all before it passed over
  for (;;) {
    if (start >= stop || leads.Lead(start)) return start;
    // Word by word while every line stays shorter than a piece: a piece
    // then starts after each LF, and only there.
    std::size_t w = start / kBlock;
    std::uint64_t lf = lfs[w] & (~std::uint64_t{0} << (start % kBlock));
    while (words && (w + 1) * kBlock <= stop) {
      if (lf == 0) {
        if ((w + 1) * kBlock - start >= max - 1) break;  // a long line
        lf = lfs[++w];  // the line goes on into the next word
        continue;
      }
      if (w * kBlock + static_cast<std::size_t>(__builtin_ctzll(lf)) - start >=
          max - 1)
        break;
      // A line starts after each LF of this word; the one after its
      // last byte starts the next word.
      const std::size_t hit = leads.First(w, lf << 1);
      if (hit != kNone) return hit;
      start =
          w * kBlock + static_cast<std::size_t>(63 - __builtin_clzll(lf)) + 1;
      ++w;
      if (start == w * kBlock && (start >= stop || leads.Lead(start)))
        return start;
      lf = lfs[w];
    }
    // Piece by piece over a long line, or the tail before stop, up to
    // the next line end.
    for (;;) {
      if (start >= stop || leads.Lead(start)) return start;
      start = MarkedPieceEnd(text, lfs, start, size, max);
      if (text[start - 1] == '\n') break;
    }
  }
}

// Leads looked up byte by byte at the line starts.
struct LeadBytes {
  const char* text;
  PieceLeads leads;
  bool Lead(std::size_t at) const {
    return IsLead(static_cast<unsigned char>(text[at]), leads);
  }
  std::size_t First(std::size_t w, std::uint64_t starts) const {
    for (; starts != 0; starts &= starts - 1) {
      const std::size_t at =
          w * kBlock + static_cast<std::size_t>(__builtin_ctzll(starts));
      if (Lead(at)) return at;
    }
    return kNone;
  }
};

// Leads marked beforehand.
struct MarkedLeads {
  const std::uint64_t* marks;
  bool Lead(std::size_t at) const {
    return (marks[at / kBlock] >> (at % kBlock)) & 1;
  }
  std::size_t First(std::size_t w, std::uint64_t starts) const {
    const std::uint64_t hits = starts & marks[w];
    return hits == 0
               ? kNone
               : w * kBlock + static_cast<std::size_t>(__builtin_ctzll(hits));
  }
};

}  // namespace

std::size_t SkipToLeadPieceMarked(const char* text, const std::uint64_t* lf,
                                  std::size_t from, std::size_t stop,
                                  std::size_t size, std::size_t max_piece,
                                  PieceLeads leads) {
  return MarkedLoop(LeadBytes{text, leads}, text, lf, from, stop, size,
                    max_piece);
}

std::size_t SkipToMarkedPiece(const char* text, const LineMarks& marks,
                              std::size_t from, std::size_t stop,
                              std::size_t size, std::size_t max_piece) {
  return MarkedLoop(MarkedLeads{marks.lead}, text, marks.lf, from, stop, size,
                    max_piece);
}

std::size_t FindNeedle(const char* text, std::size_t size, const char* needle,
                       std::size_t length) {
  if (length == 0) return 0;
  if (length > size) return size;
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i last = _mm_set1_epi8(needle[length - 1]);
  for (; at + length - 1 + 16 <= size; at += 16) {
    const __m128i a =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i b = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(text + at + length - 1));
    auto both = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    for (; both != 0; both &= both - 1) {
      const std::size_t hit =
          at + static_cast<std::size_t>(__builtin_ctz(both));
      if (std::memcmp(text + hit, needle, length) == 0) return hit;
    }
  }
#endif
  for (; at + length <= size; ++at)
    if (text[at] == needle[0] && std::memcmp(text + at, needle, length) == 0)
      return at;
  return size;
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
