// The loop of SkipToLeadPiece, shared by its builds for each instruction
// set. Internal: included only by piece_scan*.cpp. Everything here has
// internal linkage, so that code built for AVX2 never stands in for the
// plain build's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/core/piece_scan.h"
#include "foundation/core/vector_ops.h"

namespace zv {
namespace {

// Lines shorter than this many bytes are one piece each, wherever a
// 64-byte block cuts them; longer ones are stepped piece by piece.
constexpr std::size_t kBlock = 64;

inline bool IsLead(unsigned char c, const PieceLeads& leads) {
  return c == leads.bytes[0] || c == leads.bytes[1] || c == leads.bytes[2];
}

// Where the piece that starts at s ends: DosTextReader::Next's rule.
inline std::size_t NextPieceStart(const unsigned char* b, std::size_t s,
                                  std::size_t size, std::size_t max) {
  const std::size_t available = size - s;
  const std::size_t window = available < max + 1 ? available : max + 1;
  if (const void* found = std::memchr(b + s, '\n', window)) {
    const auto lf =
        static_cast<std::size_t>(static_cast<const unsigned char*>(found) - b);
    std::size_t content_end = lf;
    if (content_end > s && b[content_end - 1] == '\r') --content_end;
    if (content_end - s + 1 <= max) return lf + 1;
  }
  return s + (window < max ? window : max);
}

// The masks of a 64-byte block on the vector operations Ops (see
// vector_ops.h): Block(p, &lf, &lead) gives, for the 64 bytes at p, bit
// i set in lf where p[i] is a LF and in lead where it is a lead.
template <class Ops>
class LeadMasks {
 public:
  using V = typename Ops::V;
  explicit LeadMasks(const PieceLeads& leads)
      : nl_(Ops::Splat('\n')),
        a_(Ops::Splat(leads.bytes[0])),
        b_(Ops::Splat(leads.bytes[1])),
        c_(Ops::Splat(leads.bytes[2])) {}
  void Block(const unsigned char* p, std::uint64_t* lf,
             std::uint64_t* lead) const {
    std::uint64_t f = 0;
    std::uint64_t d = 0;
    for (int k = 0; k < 64 / Ops::kWidth; ++k) {
      const V v = Ops::Load(p + k * Ops::kWidth);
      const V hit =
          Ops::Or(Ops::Or(Ops::Eq(v, a_), Ops::Eq(v, b_)), Ops::Eq(v, c_));
      f |= std::uint64_t{Ops::Bits(Ops::Eq(v, nl_))} << (k * Ops::kWidth);
      d |= std::uint64_t{Ops::Bits(hit)} << (k * Ops::kWidth);
    }
    *lf = f;
    *lead = d;
  }

 private:
  V nl_, a_, b_, c_;
};

// Masks: a type with Block(p, &lf, &lead) as LeadMasks.
template <class Masks>
std::size_t SkipLoop(const Masks& masks, const unsigned char* b,
                     std::size_t from, std::size_t stop, std::size_t size,
                     std::size_t max, const PieceLeads& leads) {
  const bool blocks = max >= kBlock + 2;  // a block's lines are pieces
  std::size_t start = from;  // a piece start; all before it passed over
  for (;;) {
    if (start >= stop || IsLead(b[start], leads)) return start;
    // Blocks while every line stays shorter than a piece: a piece then
    // starts after each LF, and only there.
    std::size_t q = start;
    std::uint64_t carry = 0;  // the byte before q is a LF
    while (blocks && q + kBlock <= stop) {
      std::uint64_t lf = 0;
      std::uint64_t lead = 0;
      masks.Block(b + q, &lf, &lead);
      if (lf == 0) {
        if (carry & lead) return q;                // a line starts the block
        if (q + kBlock - start >= max - 1) break;  // a long line
        q += kBlock;
        carry = 0;
        continue;
      }
      if (q + static_cast<std::size_t>(__builtin_ctzll(lf)) - start >= max - 1)
        break;
      if (const std::uint64_t hits = ((lf << 1) | carry) & lead)
        return q + static_cast<std::size_t>(__builtin_ctzll(hits));
      start = q + static_cast<std::size_t>(63 - __builtin_clzll(lf)) + 1;
      carry = lf >> 63;
      q += kBlock;
    }
    // Piece by piece over a long line, or the tail before stop, up to
    // the next line end.
    for (;;) {
      if (start >= stop || IsLead(b[start], leads)) return start;
      start = NextPieceStart(b, start, size, max);
      if (b[start - 1] == '\n') break;
    }
  }
}

// The first LF of b[0, size) that no CR stands before (a LF at 0
// counts as lone), or size. Masks as above, built with leads of CR.
template <class Masks>
std::size_t LoneLfLoop(const Masks& masks, const unsigned char* b,
                       std::size_t size) {
  std::size_t q = 0;
  std::uint64_t carry = 0;  // the byte before q is a CR
  for (; q + kBlock <= size; q += kBlock) {
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    masks.Block(b + q, &lf, &cr);
    if (const std::uint64_t lone = lf & ~((cr << 1) | carry))
      return q + static_cast<std::size_t>(__builtin_ctzll(lone));
    carry = cr >> 63;
  }
  for (; q < size; ++q)
    if (b[q] == '\n' && (q == 0 || b[q - 1] != '\r')) return q;
  return size;
}

// Marks b[0, size) as MarkLines does. Masks as above, built with the
// lead three times.
template <class Masks>
void MarkLoop(const Masks& masks, const unsigned char* b, std::size_t size,
              unsigned char lead, const LineMarks& marks) {
  std::size_t q = 0;
  for (; q + kBlock <= size; q += kBlock)
    masks.Block(b + q, &marks.lf[q / kBlock], &marks.lead[q / kBlock]);
  std::uint64_t f = 0;
  std::uint64_t d = 0;
  for (std::size_t i = 0; q + i < size; ++i) {
    f |= std::uint64_t{b[q + i] == '\n'} << i;
    d |= std::uint64_t{b[q + i] == lead} << i;
  }
  marks.lf[q / kBlock] = f;
  marks.lead[q / kBlock] = d;
}

// FindNeedle's first-and-last-byte filter on Ops: the first place from
// *at on where the needle (length >= 1) stands, or size when none does
// up to where the whole steps reach; *at is then the first place they
// did not look at, for a loop of bytes to go on from.
template <class Ops>
std::size_t NeedleLoop(const unsigned char* t, std::size_t size,
                       const char* needle, std::size_t length,
                       std::size_t* at) {
  using V = typename Ops::V;
  const V first = Ops::Splat(static_cast<unsigned char>(needle[0]));
  const V last = Ops::Splat(static_cast<unsigned char>(needle[length - 1]));
  constexpr std::size_t kStep = Ops::kWidth;
  std::size_t from = *at;
  for (; from + length - 1 + kStep <= size; from += kStep) {
    const V a = Ops::Load(t + from);
    const V b = Ops::Load(t + from + length - 1);
    auto both = static_cast<std::uint32_t>(
        Ops::Bits(Ops::And(Ops::Eq(a, first), Ops::Eq(b, last))));
    for (; both != 0; both &= both - 1) {
      const std::size_t hit =
          from + static_cast<std::size_t>(__builtin_ctz(both));
      if (std::memcmp(t + hit, needle, length) == 0) return hit;
    }
  }
  *at = from;
  return size;
}

}  // namespace
}  // namespace zv
