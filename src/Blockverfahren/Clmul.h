// The parity prefix by a carry-less multiplication with all ones, for the
// methods with PCLMULQDQ. Included inside a method's target region (after
// <immintrin.h>): each file gets its own copy, compiled for its region.
#pragma once

namespace zk {
namespace {

struct MitClmul {
  static uint64_t PraefixXor(uint64_t x) {
    const __m128i p = _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)),
                                           _mm_set1_epi8(static_cast<char>(0xFF)), 0);
    uint64_t r;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&r), p);
    return r;
  }
};

}  // namespace
}  // namespace zk
