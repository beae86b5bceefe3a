// The fast pass of the scanners over a buffer of DOS text: it passes
// over whole line pieces, by the reader's piece rule, until one begins
// with a byte the scan cares about ("#" of a number line, the lead
// byte of a prompt). Line ends are found 64 bytes at a time (AVX2 or
// SSE2 where the processor has them, plain bytes elsewhere), so the
// scan looks at the few pieces that can change its state instead of
// every one.
#pragma once

#include <cstddef>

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

// Whether this processor runs a build ("kBest" always); the name of
// the one it runs best: "avx2", "sse2" or "bytes".
bool HasPiecePass(PiecePass pass);
const char* PieceScanKind();

}  // namespace zv
