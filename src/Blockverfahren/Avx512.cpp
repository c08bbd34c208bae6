// The block method with AVX-512 (F and BW): one register per block, the
// comparisons straight into mask registers. The strict UTF-8 check is the
// AVX2 one.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "Bits.h"
#include "Blockverfahren.h"
#include "Kern.h"
#include "Ziel.h"

namespace zk {

namespace {

bool Avx512Verfuegbar() {
  __builtin_cpu_init();
  // The table below hands its UTF-8 check to IstUtf8Avx2, so the AVX2 method must be on offer too,
  // not just the two AVX-512 sets.
  return kAvx2.verfuegbar() && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw");
}

}  // namespace
}  // namespace zk

// The processor check stays above this region and the table below it. Clmul.h comes in only here,
// so that its copy of PraefixXor is compiled for these instructions.
PZ_ZIEL_ANFANG("avx512f,avx512bw,avx2,popcnt,pclmul,lzcnt,bmi")

#include "Clmul.h"

namespace zk {
namespace {

// A byte compare yields a 64-bit mask, one bit per byte, which fits a field of Masken without any
// gathering. LaufKern takes PraefixXor from the base.
struct Avx512Masken8 : MitClmul {
  __m512i a, z;
  Avx512Masken8(uint8_t a_, uint8_t z_)
      : a(_mm512_set1_epi8(static_cast<char>(a_))), z(_mm512_set1_epi8(static_cast<char>(z_))) {}
  Masken operator()(const uint8_t* p) const {
    const __m512i x = _mm512_loadu_si512(p);
    // The values fill Masken by position: auf, zu, lf, cr, nul.
    return Masken{_mm512_cmpeq_epi8_mask(x, a), _mm512_cmpeq_epi8_mask(x, z),
                  _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(0x0A)),
                  _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(0x0D)),
                  _mm512_cmpeq_epi8_mask(x, _mm512_setzero_si512())};
  }
};

// A block is 32 units here, so bits 32 to 63 must be zero: the kernels count bits and look for the
// highest one over all 64.
struct Avx512Masken16 : MitClmul {
  __m512i a, z;
  Avx512Masken16(char16_t a_, char16_t z_)
      : a(_mm512_set1_epi16(static_cast<short>(a_))), z(_mm512_set1_epi16(static_cast<short>(z_))) {}
  // A 32-bit mask widened through a general register: GCC 12 for i686
  // otherwise leaves the upper half of the 64-bit value undefined (the
  // 32-bit Windows build counted lines of UTF-16 files wrongly).
  static uint64_t Breit(__mmask32 m) {
    uint32_t r = _cvtmask32_u32(m);
    // The empty asm emits no instruction, but the compiler must assume r was rewritten in a
    // general register, so the return really zero-extends it.
    __asm__("" : "+r"(r));
    return r;
  }
  Masken operator()(const char16_t* p) const {
    const __m512i x = _mm512_loadu_si512(p);
    return Masken{Breit(_mm512_cmpeq_epi16_mask(x, a)), Breit(_mm512_cmpeq_epi16_mask(x, z)),
                  Breit(_mm512_cmpeq_epi16_mask(x, _mm512_set1_epi16(0x0A))),
                  Breit(_mm512_cmpeq_epi16_mask(x, _mm512_set1_epi16(0x0D))),
                  Breit(_mm512_cmpeq_epi16_mask(x, _mm512_setzero_si512()))};
  }
};

// The kernel goes on only while pos + 64 < e, as it reads the unit after a block. With e = 64 and
// pos = 0 nothing is scanned, and the rest is left to the caller.
__attribute__((flatten)) void LaufAvx512(const uint8_t* b, size_t e, uint8_t a, uint8_t z,
                                         bool h, Laufstand& s) {
  Lauf<uint8_t, Avx512Masken8>(b, e, a, z, h, s);
}
__attribute__((flatten)) void LaufAvx512(const char16_t* b, size_t e, char16_t a, char16_t z,
                                         bool h, Laufstand& s) {
  Lauf<char16_t, Avx512Masken16>(b, e, a, z, h, s);
}
// EndenKern builds the masks with 0 for both pair characters and ignores auf and zu.
__attribute__((flatten)) Endenzahl EndenAvx512(const uint8_t* u, size_t m) {
  return EndenKern<uint8_t, Avx512Masken8>(u, m);
}
__attribute__((flatten)) Endenzahl EndenAvx512(const char16_t* u, size_t m) {
  return EndenKern<char16_t, Avx512Masken16>(u, m);
}

// The top bit of a byte is set exactly from 0x80 up, so movepi8_mask gives hoch without a compare.
Leerstellen LeerAvx512(const uint8_t* p) {
  const __m512i x = _mm512_loadu_si512(p);
  return Leerstellen{_mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(0x20)), _mm512_movepi8_mask(x)};
}

Leerstellen LeerAvx512(const char16_t* p) {
  const __m512i x0 = _mm512_loadu_si512(p), x1 = _mm512_loadu_si512(p + 32);
  // As 16 bits, -0x80 is 0xFF80: 0x7F & 0xFF80 is 0, while 0x80 and above leave a bit set.
  const __m512i blank = _mm512_set1_epi16(0x20), nichtAscii = _mm512_set1_epi16(-0x80);
  // Units 32 to 63 come from x1. Breit returns 64 bits, which the shift by 32 needs.
  return Leerstellen{
      Avx512Masken16::Breit(_mm512_cmpeq_epi16_mask(x0, blank)) |
          Avx512Masken16::Breit(_mm512_cmpeq_epi16_mask(x1, blank)) << 32,
      Avx512Masken16::Breit(_mm512_test_epi16_mask(x0, nichtAscii)) |
          Avx512Masken16::Breit(_mm512_test_epi16_mask(x1, nichtAscii)) << 32};
}

}  // namespace
}  // namespace zk

#ifdef PZ_BILD_IN_ZIELEN
#include "Stueckzaehlung.h"
#endif

namespace zk {
namespace {

// The units of a set of pairs: a block of bytes, or half a block of UTF-16
// units, compared at once with each unit looked for, into a mask register.
// Each unit looked for is broadcast where it is compared: an array of
// registers of 64 bytes would be kept on the stack, which 32-bit code
// aligns for them only by chance.
template <class E>
void SatzAvx512(const E* p, size_t bloecke, const E* gesucht, size_t anzahl, uint64_t* masken) {
  for (size_t b = 0; b < bloecke; ++b, p += 64) {
    uint64_t m = 0;
    if (sizeof(E) == 1) {
      const __m512i v = _mm512_loadu_si512(p);
      for (size_t k = 0; k < anzahl; ++k)
        m |= _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(gesucht[k])));
    } else {
      const __m512i v0 = _mm512_loadu_si512(p), v1 = _mm512_loadu_si512(p + 32);
      for (size_t k = 0; k < anzahl; ++k) {
        const __m512i g = _mm512_set1_epi16(static_cast<short>(gesucht[k]));
        m |= static_cast<uint64_t>(_mm512_cmpeq_epi16_mask(v0, g)) |
             static_cast<uint64_t>(_mm512_cmpeq_epi16_mask(v1, g)) << 32;
      }
    }
    masken[b] = m;
  }
}

// Each unit looked for apart: its mask of the 64 units.
template <class E>
void EinzelnAvx512(const E* p, const E* gesucht, size_t anzahl, uint64_t* masken) {
  const __m512i v0 = _mm512_loadu_si512(p);
  const __m512i v1 = sizeof(E) == 1 ? v0 : _mm512_loadu_si512(p + 32);
  for (size_t k = 0; k < anzahl; ++k) {
    if (sizeof(E) == 1) {
      masken[k] = _mm512_cmpeq_epi8_mask(v0, _mm512_set1_epi8(static_cast<char>(gesucht[k])));
    } else {
      const __m512i g = _mm512_set1_epi16(static_cast<short>(gesucht[k]));
      masken[k] = static_cast<uint64_t>(_mm512_cmpeq_epi16_mask(v0, g)) |
                  static_cast<uint64_t>(_mm512_cmpeq_epi16_mask(v1, g)) << 32;
    }
  }
}

}  // namespace
}  // namespace zk

PZ_ZIEL_ENDE

namespace zk {

// The units of a set of pairs: on 32-bit x86, which takes no method wider
// than AVX2 (Wahl.cpp), the units one by one (there the 32-bit code of the
// 64-byte comparisons of UTF-16 units gave wrong masks under Wine).
#if defined(__i386__)
#define PZ_SATZ512(E) &SatzSkalar<E>, &EinzelnSkalar<E>
#else
#define PZ_SATZ512(E) \
  static_cast<SatzFn<E>>(&SatzAvx512<E>), static_cast<EinzelnFn<E>>(&EinzelnAvx512<E>)
#endif

extern const Verfahrenstabelle kAvx512 = {
    Verfahren::Avx512,
    &Avx512Verfuegbar,
    {static_cast<LaufFn<uint8_t>>(&LaufAvx512), static_cast<LeerFn<uint8_t>>(&LeerAvx512),
     static_cast<EndenFn<uint8_t>>(&EndenAvx512), PZ_BILD(uint8_t), &AnfangSkalar<uint8_t>,
     PZ_SATZ512(uint8_t)},
    {static_cast<LaufFn<char16_t>>(&LaufAvx512), static_cast<LeerFn<char16_t>>(&LeerAvx512),
     static_cast<EndenFn<char16_t>>(&EndenAvx512), PZ_BILD(char16_t), &AnfangSkalar<char16_t>,
     PZ_SATZ512(char16_t)},
    &IstUtf8Avx2};

}  // namespace zk
