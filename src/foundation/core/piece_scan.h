// The fast pass of the scanners over a buffer of DOS text: it passes
// over whole line pieces, by the reader's piece rule, until one begins
// with a byte the scan cares about ("#" of a number line, the lead
// byte of a prompt). Line ends are found 64 bytes at a time (AVX2 or
// SSE2 where the processor has them, plain bytes elsewhere), so the
// scan looks at the few pieces that can change its state instead of
// every one. A reader marks its buffer's line ends (and the "#" bytes)
// once per refill; its pieces and passes then read the marks, and no
// byte is searched twice.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

// The first bytes a pass stops at; repeat one to need fewer.
struct PieceLeads {
  unsigned char bytes[3];
};

// The builds of the pass; Best is the one this processor runs.
enum class PiecePass { kBytes, kSse2, kAvx2, kBest };

// text[0, size) holds raw text (CR LF not yet joined); from is a piece
// start. Returns the first piece start at or after from whose first
// byte is one of leads, or the first piece start at or after stop when
// there is none before it. Pieces hold at most max_piece bytes, as
// DosTextReader cuts them; every piece that starts before stop must
// lie whole in text (stop <= size - max_piece, or size is the text's
// end).
std::size_t SkipToLeadPiece(const char* text, std::size_t from,
                            std::size_t stop, std::size_t size,
                            std::size_t max_piece, PieceLeads leads,
                            PiecePass pass = PiecePass::kBest);

// Where the piece that starts at start ends (the next one starts), by
// the same rule.
std::size_t PieceEnd(const char* text, std::size_t start, std::size_t size,
                     std::size_t max_piece);

// The first LF of text[0, size) without a CR before it (one at 0 has
// none), or size: where bytes as a DOS text holds them need a CR added.
std::size_t FindLoneLf(const char* text, std::size_t size,
                       PiecePass pass = PiecePass::kBest);

// The line ends and one lead byte of a buffer of raw text, marked once
// for a reader that looks for them again and again: bit i % 64 of word
// i / 64 of lf is set where byte i is a LF, of lead where it is the
// lead. Each array holds size / 64 + 1 words for a text of size bytes;
// the bits past size are clear.
struct LineMarks {
  std::uint64_t* lf;
  std::uint64_t* lead;
};
void MarkLines(const char* text, std::size_t size, char lead,
               const LineMarks& marks, PiecePass pass = PiecePass::kBest);

// SkipToLeadPiece over text whose line ends lf marks (MarkLines): the
// same answer under the same conditions, without looking at every byte
// again.
std::size_t SkipToLeadPieceMarked(const char* text, const std::uint64_t* lf,
                                  std::size_t from, std::size_t stop,
                                  std::size_t size, std::size_t max_piece,
                                  PieceLeads leads);
// The same for the lead that marks holds alone, looking at no byte.
std::size_t SkipToMarkedPiece(const char* text, const LineMarks& marks,
                              std::size_t from, std::size_t stop,
                              std::size_t size, std::size_t max_piece);

// The first marked bit of bits in [from, limit), or limit.
inline std::size_t FindMarked(const std::uint64_t* bits, std::size_t from,
                              std::size_t limit) {
  if (from >= limit) return limit;
  std::size_t word = from / 64;
  std::uint64_t found = bits[word] & (~std::uint64_t{0} << (from % 64));
  while (found == 0) {
    if (++word * 64 >= limit) return limit;
    found = bits[word];
  }
  const std::size_t at =
      word * 64 + static_cast<std::size_t>(__builtin_ctzll(found));
  return at < limit ? at : limit;
}

// The last marked bit of bits in [from, limit), or limit.
inline std::size_t FindLastMarked(const std::uint64_t* bits, std::size_t from,
                                  std::size_t limit) {
  if (from >= limit) return limit;
  std::size_t word = (limit - 1) / 64;
  const unsigned top = static_cast<unsigned>((limit - 1) % 64);
  std::uint64_t found =
      bits[word] &
      (top == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (top + 1)) - 1);
  const std::size_t first = from / 64;
  while (found == 0) {
    if (word == first) return limit;
    found = bits[--word];
  }
  const std::size_t at =
      word * 64 + static_cast<std::size_t>(63 - __builtin_clzll(found));
  return at >= from ? at : limit;
}

// PieceEnd over marked text.
inline std::size_t MarkedPieceEnd(const char* text, const std::uint64_t* lf,
                                  std::size_t start, std::size_t size,
                                  std::size_t max_piece) {
  const std::size_t available = size - start;
  const std::size_t window =
      available < max_piece + 1 ? available : max_piece + 1;
  const std::size_t end = FindMarked(lf, start, start + window);
  if (end != start + window) {
    std::size_t content_end = end;
    if (content_end > start && text[content_end - 1] == '\r') --content_end;
    if (content_end - start + 1 <= max_piece) return end + 1;
  }
  return start + (window < max_piece ? window : max_piece);
}

// Where needle first stands in text[0, size), or size (0 for an empty
// needle): its first and last bytes looked for 16 places at a time,
// the rest compared where both stand.
std::size_t FindNeedle(const char* text, std::size_t size, const char* needle,
                       std::size_t length);

// Whether this processor runs a build ("kBest" always); the name of
// the one it runs best: "avx2", "sse2" or "bytes".
bool HasPiecePass(PiecePass pass);
const char* PieceScanKind();

}  // namespace zv
