/*
 * Chooses from the byte counts of a sample where a search for several needles should stop and look
 * closer. The constructor gives each needle a probe, a byte or a pair that is cheap to look for,
 * and packs the probes into groups; for a few needles it may settle on single rare bytes instead.
 * ProbeAt tests one place for a probe, and NeedleAt tests for the whole needle around it.
 */
#include "search/core/byte_finder.h"

#include <algorithm>
#include <cstring>

namespace zv {

// Pairs overlap: "abc" counts "ab" and "bc", each under first byte * 256 + second. The last byte
// starts no pair.
ByteCounts CountBytes(std::string_view sample) {
  ByteCounts counts;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const auto c = static_cast<unsigned char>(sample[i]);
    ++counts.bytes[c];
    if (i + 1 < sample.size())
      ++counts.pairs[c << 8 | static_cast<unsigned char>(sample[i + 1])];
  }
  return counts;
}

namespace {

bool IsLetter(unsigned char c) {
  // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). Bytes from 0x80 up stay above 'z' and are
  // no letters.
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

}  // namespace

ByteFinder::ByteFinder(const std::vector<std::string>& needles,
                       const ByteCounts& counts, PiecePass pass)
    : pass_(pass) {
  std::uint64_t total = 0;
  for (std::uint32_t n : counts.bytes) total += n;
  // A letter is looked for in both cases, so that one probe serves the
  // needles that differ in case alone.
  const auto byte_of = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return IsLetter(b) ? Byte{static_cast<unsigned char>(b | 0x20), true}
                       : Byte{b, false};
  };
  const auto values = [](const Byte& b) {
    std::vector<unsigned> v{b.value};
    if (b.both_cases) v.push_back(b.value & ~0x20U);
    return v;
  };
  // The stops a probe would cause in the sample, over all its case forms: for "ab" the counts of
  // "ab", "aB", "Ab" and "AB" are added.
  const auto count = [&](const Probe& p) {
    std::uint64_t n = 0;
    for (unsigned f : values(p.first)) {
      if (p.single) {
        n += counts.bytes[f];
        continue;
      }
      for (unsigned s : values(p.second)) n += counts.pairs[f << 8 | s];
    }
    return n;
  };
  // One more probe costs every 16 bytes what a few stops cost, so a
  // needle takes a probe already there unless its own is far rarer.
  const std::uint64_t new_probe = total / 64 + 1;
  std::uint64_t stops = 0;
  for (const std::string& needle : needles) {
    // Empty needles are dropped, so an index into needles_ can differ from the place in the
    // caller's list.
    if (needle.empty()) continue;
    Probe best;
    std::size_t best_at = 0;
    std::uint64_t best_cost = UINT64_MAX;
    // The test for 0 gives a one-byte needle its single turn; a longer one offers each of its
    // neighbouring pairs.
    for (std::size_t i = 0; i == 0 || i + 1 < needle.size(); ++i) {
      Probe p;
      p.first = byte_of(needle[i]);
      p.single = needle.size() == 1;
      if (!p.single) p.second = byte_of(needle[i + 1]);
      const bool known =
          std::find(probes_.begin(), probes_.end(), p) != probes_.end();
      // With a sample of 6400 bytes a new probe is charged 101 extra: one with 10 stops costs 111
      // and loses to a known one with 100.
      const std::uint64_t cost = count(p) + (known ? 0 : new_probe);
      if (cost < best_cost) {
        best = p;
        best_at = i;
        best_cost = cost;
      }
    }
    auto it = std::find(probes_.begin(), probes_.end(), best);
    if (it == probes_.end()) {
      // Counted only when the probe is new, since needles that share it share its stops.
      stops += count(best);
      probes_.push_back(best);
      it = probes_.end() - 1;
    }
    // Must come before the push_back below: the size is still the index that this needle is about
    // to get.
    entries_.push_back({static_cast<std::size_t>(it - probes_.begin()),
                        needles_.size(), best_at});
    needles_.push_back(needle);
  }
  // Brings the entries of one probe together; needles of the same probe keep their given order.
  std::stable_sort(
      entries_.begin(), entries_.end(),
      [](const Entry& a, const Entry& b) { return a.probe < b.probe; });
  for (const Probe& p : probes_) {
    const auto to = [](const Byte& b) {
      return ProbeByte{b.value, b.both_cases};
    };
    ProbeGroup* const groups = set_.group;
    // A group gathers pairs with the same first byte. A full one no longer matches, so a further
    // pair opens another group for that byte.
    ProbeGroup* g =
        std::find_if(groups, groups + set_.groups, [&](const auto& g) {
          return g.first.value == p.first.value &&
                 g.first.both_cases == p.first.both_cases &&
                 g.single == p.single && g.seconds < ProbeGroup::kMaxSeconds;
        });
    if (g == groups + set_.groups) {
      if (set_.groups == ProbeSet::kMaxGroups) {
        // From here on set_ lacks some of the probes and cannot stand for them all; every_byte_
        // records that.
        every_byte_ = true;
        break;
      }
      *g = ProbeGroup{to(p.first), p.single, 0, {}};
      ++set_.groups;
    }
    if (!p.single) g->second[g->seconds++] = to(p.second);
  }
  // Each needle's byte that the sample holds least; memchr stopping
  // every few dozen bytes still outruns the pass.
  if (!needles_.empty() &&
      needles_.size() <= static_cast<std::size_t>(AnyBytes::kMax)) {
    std::uint64_t rare_stops = 0;
    AnyBytes bytes;
    for (const std::string& needle : needles_) {
      std::size_t rare = 0;
      for (std::size_t i = 1; i < needle.size(); ++i)
        if (counts.bytes[static_cast<unsigned char>(needle[i])] <
            counts.bytes[static_cast<unsigned char>(needle[rare])])
          rare = i;
      rare_.push_back(rare);
      const auto b = static_cast<unsigned char>(needle[rare]);
      // A byte shared by two needles is listed and counted once, yet rare_ has already got its
      // entry for each needle.
      if (std::find(bytes.value, bytes.value + bytes.count, b) !=
          bytes.value + bytes.count)
        continue;
      bytes.value[bytes.count++] = b;
      rare_stops += counts.bytes[b];
    }
    // Taken when the sample has fewer than one stop in 32 bytes: of 6400 bytes, 199 stops pass and
    // 200 do not. An empty sample keeps the probes.
    by_rare_bytes_ = rare_stops * 32 < total;
    if (by_rare_bytes_) {
      stops = rare_stops;
      rare_bytes_ = bytes;
    } else {
      rare_.clear();
    }
  }
  stop_share_ =
      total == 0 ? 0 : static_cast<double>(stops) / static_cast<double>(total);
}

// Reads p[0] untested, so p must lie before end; a pair cut off by the end does not match.
bool ByteFinder::ProbeAt(const Probe& probe, const char* p,
                         const char* end) const {
  if (!probe.first.Matches(p[0])) return false;
  return probe.single || (p + 1 < end && probe.second.Matches(p[1]));
}

const char* ByteFinder::NeedleAt(const Entry& e, const char* p,
                                 const char* begin, const char* end) const {
  const std::string& needle = needles_[e.needle];
  // Both lengths are compared before the bytes are touched: a probe at offset 3 of its needle, met
  // 2 bytes after begin, has no room for the start.
  if (static_cast<std::size_t>(p - begin) < e.at) return nullptr;
  const char* start = p - e.at;
  if (static_cast<std::size_t>(end - start) < needle.size()) return nullptr;
  // Compares exact bytes, which drops places that the probe matched only in another letter case.
  return std::memcmp(start, needle.data(), needle.size()) == 0 ? start
                                                               : nullptr;
}

// A relative cost, tested in order of precedence: rare bytes win even if the groups ran out. A
// group with two second bytes counts 3, a single-byte group 1.
std::size_t ByteFinder::work() const {
  if (by_rare_bytes_) return static_cast<std::size_t>(rare_bytes_.count);
  if (every_byte_) return 64 * probes_.size();
  std::size_t n = 0;
  for (int g = 0; g < set_.groups; ++g) n += 1 + set_.group[g].seconds;
  return n;
}

}  // namespace zv
