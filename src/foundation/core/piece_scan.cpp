/*
 * Picks the build of a scan and hands the call to it: the loops are templates instantiated here
 * for SSE2 and plain bytes, while the AVX2 ones sit behind the functions declared below. A pass
 * that the caller names but cannot have gives way to kBestPass. The marked scans work from bitmaps
 * instead: MarkLines must have run over the same text first, and MarkedLoop then goes through its
 * words, asking a Leads type which line starts to stop at.
 */
#include "foundation/core/piece_scan.h"

#include <cstring>

#include "foundation/core/piece_scan_loop.h"

namespace zv {

// Built with AVX2 in piece_scan_avx2.cpp where the compiler targets x86.
std::size_t SkipToLeadPieceAvx2(const unsigned char* text, std::size_t from,
                                std::size_t stop, std::size_t size,
                                std::size_t max_piece, const PieceLeads& leads);
std::size_t FindLoneLfAvx2(const unsigned char* text, std::size_t size);
void MarkLinesAvx2(const unsigned char* text, std::size_t size,
                   unsigned char lead, const LineMarks& marks);
std::size_t FindNeedleAvx2(const unsigned char* text, std::size_t size,
                           const char* needle, std::size_t length,
                           std::size_t* at);

namespace {

PiecePass ChoosePass() {
#if defined(ZORVIK_HAVE_AVX2_PASS)
  // This runs during static initialization, perhaps before the runtime has filled in the processor
  // data that __builtin_cpu_supports reads.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return PiecePass::kAvx2;
#endif
#if defined(__SSE2__)
  return PiecePass::kSse2;
#else
  return PiecePass::kBytes;
#endif
}

// Until its initializer has run this is zero, kBytes, so a scan called from another file's static
// initializer takes the byte loop.
const PiecePass kBestPass = ChoosePass();

}  // namespace

bool HasPiecePass(PiecePass pass) {
  switch (pass) {
    case PiecePass::kAvx2:
      return kBestPass == PiecePass::kAvx2;
    case PiecePass::kSse2:
#if defined(__SSE2__)
      // Settled when compiling, so it holds even where AVX2 is the best pass.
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
  // kBest needs its own test: HasPiecePass answers true for it, and the switch below would send it
  // to the byte loop.
  if (pass == PiecePass::kBest || !HasPiecePass(pass)) pass = kBestPass;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return SkipToLeadPieceAvx2(b, from, stop, size, max_piece, leads);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return SkipLoop(LeadMasks<Sse2Ops>(leads), b, from, stop, size, max_piece,
                      leads);
#endif
    default:
      return SkipLoop(LeadMasks<ByteOps>(leads), b, from, stop, size, max_piece,
                      leads);
  }
}

// start must lie before size: at size the window is empty and start itself comes back, so a loop
// over pieces would stand still.
std::size_t PieceEnd(const char* text, std::size_t start, std::size_t size,
                     std::size_t max_piece) {
  return NextPieceStart(reinterpret_cast<const unsigned char*>(text), start,
                        size, max_piece);
}

std::size_t FindLoneLf(const char* text, std::size_t size, PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  // With CR as the only lead, the lead mask becomes a CR mask, which LoneLfLoop shifts by one to
  // test the byte before each LF.
  constexpr PieceLeads kCr{{'\r', '\r', '\r'}};
  if (pass == PiecePass::kBest || !HasPiecePass(pass)) pass = kBestPass;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return FindLoneLfAvx2(b, size);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return LoneLfLoop(LeadMasks<Sse2Ops>(kCr), b, size);
#endif
    default:
      return LoneLfLoop(LeadMasks<ByteOps>(kCr), b, size);
  }
}

void MarkLines(const char* text, std::size_t size, char lead,
               const LineMarks& marks, PiecePass pass) {
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  const auto l = static_cast<unsigned char>(lead);
  // The block masks test three leads, so the one byte is repeated. MarkLoop compares the tail of
  // under 64 bytes with l itself, so both must be the same byte.
  const PieceLeads leads{{l, l, l}};
  if (pass == PiecePass::kBest || !HasPiecePass(pass)) pass = kBestPass;
  switch (pass) {
#if defined(ZORVIK_HAVE_AVX2_PASS)
    case PiecePass::kAvx2:
      return MarkLinesAvx2(b, size, l, marks);
#endif
#if defined(__SSE2__)
    case PiecePass::kSse2:
      return MarkLoop(LeadMasks<Sse2Ops>(leads), b, size, l, marks);
#endif
    default:
      return MarkLoop(LeadMasks<ByteOps>(leads), b, size, l, marks);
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
    // Drops the LFs before start, whose lines are already passed: for start 70, w is 1 and bits 0
    // to 5 are cleared.
    std::uint64_t lf = lfs[w] & (~std::uint64_t{0} << (start % kBlock));
    while (words && (w + 1) * kBlock <= stop) {
      if (lf == 0) {
        if ((w + 1) * kBlock - start >= max - 1) break;  // a long line
        lf = lfs[++w];  // the line goes on into the next word
        continue;
      }
      // Only the first LF needs this check, as its line may have begun words earlier. Later lines
      // of the word lie within 64 bytes and so fit a piece.
      if (w * kBlock + static_cast<std::size_t>(__builtin_ctzll(lf)) - start >=
          max - 1)
        break;
      // A line starts after each LF of this word; the one after its
      // last byte starts the next word.
      const std::size_t hit = leads.First(w, lf << 1);
      if (hit != kNone) return hit;
      // Counts from the last LF: at bit 9 of word 1, start becomes 64 + 9 + 1 = 74.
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
      // With max 80, a line of 200 bytes and its LF, from 0, is cut at 80, 160 and 201. Only the
      // last cut follows a LF, so only there may the word loop take over again.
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
    // Clearing the lowest set bit each time visits the starts in ascending order, so the first
    // match is the earliest.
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
    // One AND tests all line starts of the word. Zero is sorted out first because __builtin_ctzll
    // is undefined for it.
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
  // text is still needed: over long lines and the tail, the loop reads the last byte of a piece,
  // and MarkedPieceEnd the byte before a LF.
  return MarkedLoop(MarkedLeads{marks.lead}, text, marks.lf, from, stop, size,
                    max_piece);
}

std::size_t FindNeedle(const char* text, std::size_t size, const char* needle,
                       std::size_t length) {
  // NeedleLoop reads needle[length - 1], so an empty needle must not get that far.
  if (length == 0) return 0;
  if (length > size) return size;
  // Each loop leaves here the first place it did not look at, and the next goes on from it. With
  // size 100 and length 3, steps of 16 end at 96 and the byte loop tries 96 and 97. A match always
  // starts before size, so size can mean none.
  std::size_t at = 0;
  [[maybe_unused]] const auto* t = reinterpret_cast<const unsigned char*>(text);
#if defined(ZORVIK_HAVE_AVX2_PASS)
  if (kBestPass == PiecePass::kAvx2) {
    const std::size_t hit = FindNeedleAvx2(t, size, needle, length, &at);
    if (hit != size) return hit;
  }
#endif
#if defined(__SSE2__)
  const std::size_t hit = NeedleLoop<Sse2Ops>(t, size, needle, length, &at);
  if (hit != size) return hit;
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
