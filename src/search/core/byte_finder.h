// A search for several byte strings at once, tuned to the text it runs
// over. Each needle is looked for by its pair of neighbouring bytes that
// a sample of the text holds least often (the lead and trail bytes of
// kana stand everywhere, pairs of them far less), and one pass over the
// text tests every needle's pair (probe_scan.h), comparing the whole
// needle only where its pair stands. A needle of one byte is looked for
// by that byte; an ASCII letter in both cases, so that one pair serves
// the needles that differ in case alone. A needle, or up to four, each
// with a byte the sample holds seldom, are looked for by those bytes
// alone, all in one pass.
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
  // Needles, each with a byte the sample holds seldom: found by those
  // bytes (rare_[i] the offset of needle i's), in one pass.
  bool by_rare_bytes_ = false;
  std::vector<std::size_t> rare_;
  AnyBytes rare_bytes_;
  PiecePass pass_;
  std::vector<Entry> entries_;  // sorted by probe
  double stop_share_ = 0;
};

template <typename Visit>
void ByteFinder::Each(const char* begin, const char* end,
                      const Visit& visit) const {
  if (probes_.empty()) return;
  if (by_rare_bytes_) {
    // memchr for a rare byte outruns any pass of pairs; one pass for
    // the rare bytes of all needles.
    const char* floor = begin;  // needles start here or after
    for (const char* at = begin; at < end;) {
      const auto left = static_cast<std::size_t>(end - at);
      // memchr itself for one byte: no pass of ours outruns it.
      const char* h = end;
      if (rare_bytes_.count > 1)
        h = at + FindAnyByte(rare_bytes_, at, left, pass_);
      else if (const void* one = std::memchr(at, rare_bytes_.value[0], left))
        h = static_cast<const char*>(one);
      if (h == end) return;
      at = h + 1;
      for (std::size_t i = 0; i < needles_.size(); ++i) {
        const std::string& needle = needles_[i];
        const std::size_t r = rare_[i];
        if (needle[r] != *h || static_cast<std::size_t>(h - floor) < r)
          continue;
        const char* start = h - r;
        if (static_cast<std::size_t>(end - start) < needle.size() ||
            std::memcmp(start, needle.data(), needle.size()) != 0)
          continue;
        if (const char* next = visit(start, needle.size())) {
          floor = next;
          at = std::max(at, next);
        }
      }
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
