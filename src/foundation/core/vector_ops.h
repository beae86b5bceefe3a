// The byte-vector operations every vector pass is written on, one
// struct per instruction set: a vector type V of kWidth bytes with
// Load, Splat, Eq (0xFF where equal), Or, And and Bits (one bit a
// byte, the first byte lowest). Internal: included only by the .cpp
// files of the passes. Everything here has internal linkage, so that
// code built for AVX2 never stands in for the plain build's; Avx2Ops
// exists only in the files compiled with -mavx2 (see CMakeLists.txt).
#pragma once

#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv {
namespace {

// Any processor: one byte as a vector of one.
struct ByteOps {
  using V = unsigned char;
  static constexpr int kWidth = 1;
  static V Load(const unsigned char* p) { return *p; }
  static V Splat(unsigned char c) { return c; }
  static V Eq(V a, V b) { return a == b ? 0xFF : 0; }
  static V Or(V a, V b) { return static_cast<V>(a | b); }
  static V And(V a, V b) { return static_cast<V>(a & b); }
  static std::uint32_t Bits(V v) { return v >> 7; }
};

#if defined(__SSE2__)
// Every x86-64 processor: 16 bytes at a time.
struct Sse2Ops {
  using V = __m128i;
  static constexpr int kWidth = 16;
  static V Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static V Splat(unsigned char c) {
    return _mm_set1_epi8(static_cast<char>(c));
  }
  static V Eq(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static std::uint32_t Bits(V v) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
  }
};
#endif

#if defined(__AVX2__)
// Processors with AVX2: 32 bytes at a time.
struct Avx2Ops {
  using V = __m256i;
  static constexpr int kWidth = 32;
  static V Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static V Splat(unsigned char c) {
    return _mm256_set1_epi8(static_cast<char>(c));
  }
  static V Eq(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static std::uint32_t Bits(V v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
  }
};
#endif

// The mask of 64 bytes at p, one bit a byte, from hits(q): the vector
// of the bytes at q that hit.
template <class Ops, typename Hits>
std::uint64_t Mask64(const unsigned char* p, const Hits& hits) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 64 / Ops::kWidth; ++k)
    mask |= std::uint64_t{Ops::Bits(hits(p + k * Ops::kWidth))}
            << (k * Ops::kWidth);
  return mask;
}

}  // namespace
}  // namespace zv
