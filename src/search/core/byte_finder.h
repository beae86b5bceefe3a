// A search for several byte strings at once, tuned to the text it runs
// over. Each needle is looked for by its pair of neighbouring bytes that
// a sample of the text holds least often (the lead and trail bytes of
// kana stand everywhere, pairs of them far less), and one pass over the
// text tests every needle's pair (probe_scan.h), comparing the whole
// needle only where its pair stands. A needle of one byte is looked for
// by that byte; an ASCII letter in both cases, so that one pair serves
// the needles that differ in case alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "search/core/probe_scan.h"

namespace zv {

// How often each pair of neighbouring bytes (first << 8 | second) and
// each byte stands in a sample of the text.
struct ByteCounts {
  std::vector<std::uint32_t> pairs = std::vector<std::uint32_t>(1 << 16);
  std::vector<std::uint32_t> bytes = std::vector<std::uint32_t>(1 << 8);
};

ByteCounts CountBytes(std::string_view sample);

class ByteFinder {
 public:
  // Empty needles are dropped.
  ByteFinder(const std::vector<std::string>& needles, const ByteCounts& counts,
             PiecePass pass = PiecePass::kBest);

  // Calls visit(start, size) for the needles standing in [begin, end), in
  // the order of their looked-for bytes. visit returns where the search
  // goes on: nullptr for right after that place, else a place after it,
  // from which on the needles starting there are still found.
  template <typename Visit>
  void Each(const char* begin, const char* end, const Visit& visit) const;

  // How many times the sample's looked-for bytes stand in it, per byte.
  double stop_share() const { return stop_share_; }
  // The byte compares of a step of the pass.
  std::size_t work() const;

 private:
  // A byte looked for, in one letter case or both (an ASCII letter).
  struct Byte {
    unsigned char value = 0;  // in lower case when `both_cases`
    bool both_cases = false;
    bool operator==(const Byte&) const = default;
    bool Matches(char c) const {
      const auto b = static_cast<unsigned char>(c);
      return (both_cases ? (b | 0x20) : b) == value;
    }
  };
  // A pair of neighbouring bytes looked for, or one byte (single).
  struct Probe {
    Byte first;
    Byte second;
    bool single = false;
    bool operator==(const Probe&) const = default;
  };
  // Needle `needle` holds probe `probe` at offset `at`.
  struct Entry {
    std::size_t probe = 0;
    std::size_t needle = 0;
    std::size_t at = 0;
  };
  bool ProbeAt(const Probe& probe, const char* p, const char* end) const;
  // Where needle e stands if its probe stands at p, else nullptr.
  const char* NeedleAt(const Entry& e, const char* p, const char* begin,
                       const char* end) const;

  std::vector<std::string> needles_;
  std::vector<Probe> probes_;
  ProbeSet set_;
  // More probes than a ProbeSet holds: every byte is tested.
  bool every_byte_ = false;
  // One needle with a byte the sample holds seldom: found by that byte,
  // at offset rare_.
  bool by_rare_byte_ = false;
  std::size_t rare_ = 0;
  PiecePass pass_;
  std::vector<Entry> entries_;  // sorted by probe
  double stop_share_ = 0;
};

template <typename Visit>
void ByteFinder::Each(const char* begin, const char* end,
                      const Visit& visit) const {
  if (probes_.empty()) return;
  if (by_rare_byte_) {
    // memchr for the one needle's rare byte outruns any pass of pairs.
    const std::string& needle = needles_[0];
    const std::size_t n = needle.size();
    if (static_cast<std::size_t>(end - begin) < n) return;
    const char* const last = end - (n - rare_);  // the rare byte's last place
    for (const char* at = begin + rare_; at <= last;) {
      const void* hit = std::memchr(at, needle[rare_],
                                    static_cast<std::size_t>(last - at) + 1);
      if (!hit) return;
      const char* h = static_cast<const char*>(hit);
      at = h + 1;
      if (std::memcmp(h - rare_, needle.data(), n) != 0) continue;
      if (const char* next = visit(h - rare_, n))
        at = std::max(at, next + rare_);
    }
    return;
  }
  // At p, every probe position from p on is still to be tested.
  const char* p = begin;
  // Tests the probes at q; false when the visitor sent the search past it.
  const auto at = [&](const char* q) {
    for (const Entry& e : entries_) {
      if (!ProbeAt(probes_[e.probe], q, end)) continue;
      const char* start = NeedleAt(e, q, begin, end);
      if (!start) continue;
      const char* next = visit(start, needles_[e.needle].size());
      if (next) {
        p = next > q ? next : q + 1;
        return false;
      }
    }
    return true;
  };
  const auto size = static_cast<std::size_t>(end - begin);
  while (p < end) {
    std::uint64_t mask = 0;
    const char* step =
        every_byte_ ? p
                    : begin + FindProbeStep(set_, begin,
                                            static_cast<std::size_t>(p - begin),
                                            size, &mask, pass_);
    if (mask == 0) {
      // The bytes after the last whole step, one by one.
      for (p = step; p < end;)
        if (at(p)) ++p;
      return;
    }
    const char* const from = p;
    p = step + 64;
    while (mask != 0) {
      const char* q = step + __builtin_ctzll(mask);
      mask &= mask - 1;
      if (q >= from && !at(q)) break;
    }
  }
}

}  // namespace zv
