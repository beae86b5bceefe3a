// The loop of FindProbeStep, shared by its builds for each instruction
// set. Internal: included only by probe_scan*.cpp. Everything here has
// internal linkage, so that code built for AVX2 never stands in for the
// plain build's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/core/vector_ops.h"
#include "search/core/probe_scan.h"

namespace zv {
namespace {

// The probe masks on the vector operations Ops (see vector_ops.h).
template <class Ops>
class ProbeMasks {
 public:
  using V = typename Ops::V;
  explicit ProbeMasks(const ProbeSet& set) : set_(set) {
    // A byte in both cases is compared with 0x20 set, one in one case
    // with nothing set: no choice in the step.
    const auto lower = [](const ProbeByte& b) {
      return Ops::Splat(b.both_cases ? 0x20 : 0x00);
    };
    for (int g = 0; g < set.groups; ++g) {
      first_[g] = Ops::Splat(set.group[g].first.value);
      first_lower_[g] = lower(set.group[g].first);
      seconds_[g] = set.group[g].single ? 0 : set.group[g].seconds;
      for (int s = 0; s < set.group[g].seconds; ++s) {
        second_[g][s] = Ops::Splat(set.group[g].second[s].value);
        second_lower_[g][s] = lower(set.group[g].second[s]);
      }
    }
  }
  std::uint64_t Block(const unsigned char* p) const {
    // One or two groups of a byte or a pair, the most common sets,
    // without the loops.
    const auto simple = [this](int g) {
      return set_.group[g].single || set_.group[g].seconds == 1;
    };
    if (set_.groups == 1 && simple(0))
      return Steps(p, [this](const unsigned char* q) { return Simple(q, 0); });
    if (set_.groups == 2 && simple(0) && simple(1))
      return Steps(p, [this](const unsigned char* q) {
        return Ops::Or(Simple(q, 0), Simple(q, 1));
      });
    return Steps(p, [this](const unsigned char* q) { return Step(q); });
  }

 private:
  template <typename Hits>
  static std::uint64_t Steps(const unsigned char* p, const Hits& hits) {
    return Mask64<Ops>(p, hits);
  }
  // Group g, a byte or a pair, at q.
  V Simple(const unsigned char* q, int g) const {
    const ProbeGroup& group = set_.group[g];
    const V lower = Ops::Splat(0x20);
    const V here = Ops::Load(q);
    V hit = Ops::Eq(group.first.both_cases ? Ops::Or(here, lower) : here,
                    first_[g]);
    if (group.single) return hit;
    const V next = Ops::Load(q + 1);
    return Ops::And(
        hit, Ops::Eq(group.second[0].both_cases ? Ops::Or(next, lower) : next,
                     second_[g][0]));
  }
  V Step(const unsigned char* p) const {
    const V here = Ops::Load(p);
    const V next = Ops::Load(p + 1);
    V any = Ops::Splat(0);
    const int groups = set_.groups;
    for (int g = 0; g < groups; ++g) {
      V hit = Ops::Eq(Ops::Or(here, first_lower_[g]), first_[g]);
      if (const int seconds = seconds_[g]) {
        V second = Ops::Eq(Ops::Or(next, second_lower_[g][0]), second_[g][0]);
        for (int s = 1; s < seconds; ++s)
          second = Ops::Or(second, Ops::Eq(Ops::Or(next, second_lower_[g][s]),
                                           second_[g][s]));
        hit = Ops::And(hit, second);
      }
      any = Ops::Or(any, hit);
    }
    return any;
  }

  const ProbeSet& set_;
  V first_[ProbeSet::kMaxGroups];
  V first_lower_[ProbeSet::kMaxGroups];
  int seconds_[ProbeSet::kMaxGroups] = {};  // 0 for a byte alone
  V second_[ProbeSet::kMaxGroups][ProbeGroup::kMaxSeconds];
  V second_lower_[ProbeSet::kMaxGroups][ProbeGroup::kMaxSeconds];
};

template <class Masks>
std::size_t ProbeLoop(const Masks& masks, const unsigned char* b,
                      std::size_t from, std::size_t stop, std::uint64_t* mask) {
  std::size_t q = from;
  for (; q + 65 <= stop; q += 64) {
    if (const std::uint64_t m = masks.Block(b + q)) {
      *mask = m;
      return q;
    }
  }
  *mask = 0;
  return q;
}

// FindAnyByte on the vector operations Ops, for N bytes (the ones after
// bytes.count repeat the first).
template <class Ops, int N>
std::size_t AnyByteLoop(const AnyBytes& bytes, const unsigned char* b,
                        std::size_t size) {
  using V = typename Ops::V;
  V wanted[N];
  for (int i = 0; i < N; ++i)
    wanted[i] = Ops::Splat(bytes.value[i < bytes.count ? i : 0]);
  const auto hits = [&wanted](const unsigned char* q) {
    const V x = Ops::Load(q);
    V any = Ops::Eq(x, wanted[0]);
    for (int i = 1; i < N; ++i) any = Ops::Or(any, Ops::Eq(x, wanted[i]));
    return any;
  };
  std::size_t q = 0;
  for (; q + 64 <= size; q += 64) {
    // One test of the 64 bytes; their mask only where one hits.
    V any = hits(b + q);
    for (int k = 1; k < 64 / Ops::kWidth; ++k)
      any = Ops::Or(any, hits(b + q + k * Ops::kWidth));
    if (Ops::Bits(any) == 0) continue;
    const std::uint64_t m = Mask64<Ops>(b + q, hits);
    return q + static_cast<std::size_t>(__builtin_ctzll(m));
  }
  for (; q < size; ++q)
    for (int i = 0; i < bytes.count; ++i)
      if (b[q] == bytes.value[i]) return q;
  return size;
}

template <class Ops>
std::size_t AnyByte(const AnyBytes& bytes, const unsigned char* b,
                    std::size_t size) {
  return bytes.count <= 2 ? AnyByteLoop<Ops, 2>(bytes, b, size)
                          : AnyByteLoop<Ops, AnyBytes::kMax>(bytes, b, size);
}

}  // namespace
}  // namespace zv
