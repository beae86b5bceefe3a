// The pass of the byte finder (byte_finder.h): where, 64 bytes at a
// time, one of its probes stands, a probe being a byte, or a pair of
// neighbouring bytes, each in one letter case or both. AVX2 where the
// processor has it, SSE2 otherwise, plain bytes on other machines, as
// the scans' pass (foundation/core/piece_scan.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/core/piece_scan.h"

namespace zv {

struct ProbeByte {
  unsigned char value = 0;  // in lower case when both_cases
  bool both_cases = false;
};

// The probes with one first byte: that byte alone (single), or followed
// by any of the seconds.
struct ProbeGroup {
  static constexpr int kMaxSeconds = 8;
  ProbeByte first;
  bool single = false;
  int seconds = 0;
  ProbeByte second[kMaxSeconds];
};

struct ProbeSet {
  static constexpr int kMaxGroups = 16;
  int groups = 0;
  ProbeGroup group[kMaxGroups];
};

// The first offset q from `from` on, at a multiple of 64 bytes from it,
// whose 64 bytes hold a probe's start, with bit i of *mask set for each
// q + i where one starts; a pair's second byte may stand at q + 64.
// When no step of 64 bytes that ends before `stop` holds one: the
// offset where the steps ended, *mask 0. `pass` as for the scans.
std::size_t FindProbeStep(const ProbeSet& probes, const char* text,
                          std::size_t from, std::size_t stop,
                          std::uint64_t* mask,
                          PiecePass pass = PiecePass::kBest);

// A few bytes looked for at once, in one pass, as memchr looks for one.
struct AnyBytes {
  static constexpr int kMax = 4;
  int count = 0;
  unsigned char value[kMax] = {};
};

// The offset of the first byte of text[0, size) that is one of `bytes`
// (at least one); size when none is.
std::size_t FindAnyByte(const AnyBytes& bytes, const char* text,
                        std::size_t size, PiecePass pass = PiecePass::kBest);

}  // namespace zv
