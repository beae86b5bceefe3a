// The AVX2 build of the pass, compiled with -mavx2 (see CMakeLists.txt)
// and called only when the processor has AVX2. Nothing from the
// standard library is instantiated here, so no function built for AVX2
// can stand in for a plain one elsewhere.
#if defined(ZORVIK_HAVE_AVX2_PASS)
#include "foundation/core/piece_scan_loop.h"

namespace zv {

std::size_t SkipToLeadPieceAvx2(const unsigned char* text, std::size_t from,
                                std::size_t stop, std::size_t size,
                                std::size_t max_piece,
                                const PieceLeads& leads) {
  return SkipLoop(LeadMasks<Avx2Ops>(leads), text, from, stop, size, max_piece,
                  leads);
}

std::size_t FindLoneLfAvx2(const unsigned char* text, std::size_t size) {
  return LoneLfLoop(LeadMasks<Avx2Ops>(PieceLeads{{'\r', '\r', '\r'}}), text,
                    size);
}

std::size_t FindNeedleAvx2(const unsigned char* text, std::size_t size,
                           const char* needle, std::size_t length,
                           std::size_t* at) {
  return NeedleLoop<Avx2Ops>(text, size, needle, length, at);
}

void MarkLinesAvx2(const unsigned char* text, std::size_t size,
                   unsigned char lead, const LineMarks& marks) {
  MarkLoop(LeadMasks<Avx2Ops>(PieceLeads{{lead, lead, lead}}), text, size, lead,
           marks);
}

}  // namespace zv
#endif
