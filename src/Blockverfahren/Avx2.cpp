// The block method with AVX2: two registers of 32 bytes per block, the
// parity prefix by a carry-less multiplication, and the strict UTF-8 check
// 32 bytes at a time (also the AVX-512 method's).
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "Bits.h"
#include "Blockverfahren.h"
#include "Kern.h"
#include "Utf8Tabellen.h"
#include "Ziel.h"

namespace zk {

namespace {

bool Avx2Verfuegbar() {
  static const bool ja = [] {
    __builtin_cpu_init();
#ifdef __clang__
    // clang cannot ask for "abm" (LZCNT); every processor with AVX2 has it.
    const bool abm = true;
#else
    const bool abm = __builtin_cpu_supports("abm");
#endif
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("pclmul") && abm && __builtin_cpu_supports("bmi");
  }();
  return ja;
}

}  // namespace
}  // namespace zk

PZ_ZIEL_ANFANG("avx2,popcnt,pclmul,lzcnt,bmi")

#include "Clmul.h"

namespace zk {
namespace {

struct Avx2Masken8 : MitClmul {
  __m256i a, z;
  Avx2Masken8(uint8_t a_, uint8_t z_)
      : a(_mm256_set1_epi8(static_cast<char>(a_))), z(_mm256_set1_epi8(static_cast<char>(z_))) {}
  static uint64_t Maske(__m256i g0, __m256i g1) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(g0))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(g1))) << 32;
  }
  Masken operator()(const uint8_t* p) const {
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i lf = _mm256_set1_epi8(0x0A), cr = _mm256_set1_epi8(0x0D),
                  null = _mm256_setzero_si256();
    const __m256i a0 = _mm256_cmpeq_epi8(x0, a), a1 = _mm256_cmpeq_epi8(x1, a);
    const __m256i z0 = _mm256_cmpeq_epi8(x0, z), z1 = _mm256_cmpeq_epi8(x1, z);
    const __m256i c0 = _mm256_cmpeq_epi8(x0, cr), c1 = _mm256_cmpeq_epi8(x1, cr);
    const __m256i n0 = _mm256_cmpeq_epi8(x0, null), n1 = _mm256_cmpeq_epi8(x1, null);
    Masken m{0, 0, Maske(_mm256_cmpeq_epi8(x0, lf), _mm256_cmpeq_epi8(x1, lf)), 0, 0};
    const __m256i paar = _mm256_or_si256(_mm256_or_si256(a0, a1), _mm256_or_si256(z0, z1));
    if (!_mm256_testz_si256(paar, paar)) {
      m.auf = Maske(a0, a1);
      m.zu = Maske(z0, z1);
    }
    const __m256i sonder = _mm256_or_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(n0, n1));
    if (!_mm256_testz_si256(sonder, sonder)) {
      m.cr = Maske(c0, c1);
      m.nul = Maske(n0, n1);
    }
    return m;
  }
};

struct Avx2Masken16 : MitClmul {
  __m256i a, z;
  Avx2Masken16(char16_t a_, char16_t z_)
      : a(_mm256_set1_epi16(static_cast<short>(a_))), z(_mm256_set1_epi16(static_cast<short>(z_))) {}
  static uint64_t Vergleich(__m256i x0, __m256i x1, __m256i v) {
    const __m256i g = _mm256_packs_epi16(_mm256_cmpeq_epi16(x0, v), _mm256_cmpeq_epi16(x1, v));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(g, 0xD8)));
  }
  Masken operator()(const char16_t* p) const {
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16));
    return Masken{Vergleich(x0, x1, a), Vergleich(x0, x1, z),
                  Vergleich(x0, x1, _mm256_set1_epi16(0x0A)),
                  Vergleich(x0, x1, _mm256_set1_epi16(0x0D)),
                  Vergleich(x0, x1, _mm256_setzero_si256())};
  }
};

#if defined(__x86_64__) || defined(_M_X64)

__attribute__((flatten)) void LaufAvx2(const uint8_t* b, size_t e, uint8_t a, uint8_t z, bool h,
                                       Laufstand& s) {
  Lauf<uint8_t, Avx2Masken8>(b, e, a, z, h, s);
}

#else

// The parity prefix of 32 bits.
inline uint32_t PraefixXor32(uint32_t x) {
  const __m128i p = _mm_clmulepi64_si128(_mm_cvtsi32_si128(static_cast<int>(x)),
                                         _mm_set1_epi8(static_cast<char>(0xFF)), 0);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(p));
}

// Bit k: unit k of the 32 in x is v.
inline uint32_t Maske32(__m256i x, __m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, v)));
}

// A CR among the 64 units of x0 and x1, or a U+0000 (a lane of 0 in the
// smaller of both).
inline bool CrOderNull(__m256i x0, __m256i x1) {
  const __m256i cr = _mm256_set1_epi8(0x0D);
  const __m256i sonder =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x0, cr), _mm256_cmpeq_epi8(x1, cr)),
                      _mm256_cmpeq_epi8(_mm256_min_epu8(x0, x1), _mm256_setzero_si256()));
  return !_mm256_testz_si256(sonder, sonder);
}

// The pair characters of 32 units (masks a and z) in turn, opening first
// while none is open (`offen`), which they leave as their number says.
inline bool ImWechsel32(uint32_t a, uint32_t z, unsigned& offen) {
  const uint32_t paar = a | z;
  if ((paar & PraefixXor32(paar)) != (offen ? z : a)) return false;
  offen ^= static_cast<unsigned>(__builtin_popcount(paar)) & 1;
  return true;
}

// A 32-bit processor holds a 64-bit mask in two of its seven registers, so
// the block scan spends most of its time moving masks between registers and
// the stack. Here the common block (no CR, no U+0000, its pair characters in
// turn) is taken as two halves of 32 bits; any other block goes to the block
// scan as before, one block at a time, which also decides where a run ends.
// The pair characters of the first half in turn leave the state the second
// half starts from, which is the whole block's test split in two.
__attribute__((flatten)) void LaufAvx2(const uint8_t* b, size_t e, uint8_t a, uint8_t z, bool h,
                                       Laufstand& s) {
  if (a == z) {
    Lauf<uint8_t, Avx2Masken8>(b, e, a, z, h, s);
    return;
  }
  const Avx2Masken8 maske(a, z);
  const __m256i va = _mm256_set1_epi8(static_cast<char>(a)),
                vz = _mm256_set1_epi8(static_cast<char>(z)), lf = _mm256_set1_epi8(0x0A);
  size_t pos = s.pos;
  while (pos + 64 < e) {
    size_t anfang = s.anfang;
    uint32_t zeilen = 0;  // line ends in this call: fewer than its 2^32 units
    unsigned offen = s.offen ? 1 : 0;
    for (; pos + 64 < e; pos += 64) {
      const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + pos));
      const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + pos + 32));
      if (CrOderNull(x0, x1)) break;
      const uint32_t l0 = Maske32(x0, lf), l1 = Maske32(x1, lf);
      if (h && (l0 | l1)) break;
      unsigned o = offen;
      if (!ImWechsel32(Maske32(x0, va), Maske32(x0, vz), o) ||
          !ImWechsel32(Maske32(x1, va), Maske32(x1, vz), o))
        break;
      offen = o;
      zeilen += static_cast<uint32_t>(__builtin_popcount(l0) + __builtin_popcount(l1));
      if (l1)
        anfang = pos + 64 - static_cast<size_t>(__builtin_clz(l1));
      else if (l0)
        anfang = pos + 32 - static_cast<size_t>(__builtin_clz(l0));
    }
    s.pos = pos;
    s.anfang = anfang;
    s.zeile += zeilen;
    s.offen = offen != 0;
    if (pos + 64 >= e) return;
    // The block that was not common, by the block scan on its own: an end
    // one unit past the block lets it take just that block (and see the
    // unit after it, for CR LF).
    LaufKern<uint8_t, Avx2Masken8, false>(b, pos + 65, maske, h, s);
    if (s.block) return;
    pos = s.pos;
  }
}

#endif
__attribute__((flatten)) void LaufAvx2(const char16_t* b, size_t e, char16_t a, char16_t z,
                                       bool h, Laufstand& s) {
  Lauf<char16_t, Avx2Masken16>(b, e, a, z, h, s);
}
#if defined(__x86_64__) || defined(_M_X64)

__attribute__((flatten)) Endenzahl EndenAvx2(const uint8_t* u, size_t m) {
  return EndenKern<uint8_t, Avx2Masken8>(u, m);
}

#else

// z with the line ends of b.
inline void Dazu(Endenzahl& z, const Endenzahl& b) {
  z.lf += b.lf;
  z.cr += b.cr;
  z.crlf += b.crlf;
  z.nul = z.nul || b.nul;
}

// As the block scan above: the LF of a block without CR and U+0000 counted
// in two halves of 32 bits, any other block and the rest as before.
__attribute__((flatten)) Endenzahl EndenAvx2(const uint8_t* u, size_t m) {
  const __m256i lf = _mm256_set1_epi8(0x0A);
  Endenzahl z;
  uint32_t lfs = 0;  // fewer than the 2^32 units of a call
  size_t pos = 0;
  for (; pos + 64 <= m; pos += 64) {
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + pos));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + pos + 32));
    if (CrOderNull(x0, x1))
      Dazu(z, EndenKern<uint8_t, Avx2Masken8>(u + pos, 64));
    else
      lfs += static_cast<uint32_t>(__builtin_popcount(Maske32(x0, lf)) +
                                   __builtin_popcount(Maske32(x1, lf)));
  }
  Dazu(z, EndenKern<uint8_t, Avx2Masken8>(u + pos, m - pos));
  z.lf += lfs;
  return z;
}

#endif
__attribute__((flatten)) Endenzahl EndenAvx2(const char16_t* u, size_t m) {
  return EndenKern<char16_t, Avx2Masken16>(u, m);
}

Leerstellen LeerAvx2(const uint8_t* p) {
  const __m256i blank = _mm256_set1_epi8(0x20);
  const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return Leerstellen{Avx2Masken8::Maske(_mm256_cmpeq_epi8(x0, blank), _mm256_cmpeq_epi8(x1, blank)),
                     Avx2Masken8::Maske(x0, x1)};
}

Leerstellen LeerAvx2(const char16_t* p) {
  const __m256i blank = _mm256_set1_epi16(0x20), ascii = _mm256_set1_epi16(0x7F);
  Leerstellen l{0, 0};
  for (int k = 0; k < 2; ++k) {
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k + 16));
    const uint64_t b = Avx2Masken16::Vergleich(x0, x1, blank);
    const __m256i a0 = _mm256_andnot_si256(ascii, x0), a1 = _mm256_andnot_si256(ascii, x1);
    const uint64_t h = Avx2Masken16::Vergleich(a0, a1, _mm256_setzero_si256()) ^ 0xFFFFFFFFu;
    l.blank |= b << (32 * k);
    l.hoch |= h << (32 * k);
  }
  return l;
}

// The check of 32 bytes at a time after the table method (Utf8Tabellen.h).
template <int N>
inline __m256i Vorige(__m256i x, __m256i vorher) {
  return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(vorher, x, 0x21), 16 - N);
}

// A table of 16 bytes in both halves of a register.
inline __m256i Tabelle(const uint8_t (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

struct Utf8Tabellen {
  __m256i hoch1, tief1, hoch2, nibble, grenze, e0, f0, hochbit;
};

// The faults of the 32 bytes x, whose predecessor block was `vorher`.
inline __m256i Utf8Fehler(const Utf8Tabellen& t, __m256i x, __m256i vorher) {
  const __m256i v1 = Vorige<1>(x, vorher), v2 = Vorige<2>(x, vorher), v3 = Vorige<3>(x, vorher);
  const __m256i b1h =
      _mm256_shuffle_epi8(t.hoch1, _mm256_and_si256(_mm256_srli_epi16(v1, 4), t.nibble));
  const __m256i b1t = _mm256_shuffle_epi8(t.tief1, _mm256_and_si256(v1, t.nibble));
  const __m256i b2h =
      _mm256_shuffle_epi8(t.hoch2, _mm256_and_si256(_mm256_srli_epi16(x, 4), t.nibble));
  const __m256i paar = _mm256_and_si256(_mm256_and_si256(b1h, b1t), b2h);
  // Third and fourth bytes of a sequence: two back an E_ or F_, three back an F_.
  const __m256i muss = _mm256_and_si256(
      _mm256_or_si256(_mm256_subs_epu8(v2, t.e0), _mm256_subs_epu8(v3, t.f0)), t.hochbit);
  return _mm256_xor_si256(muss, paar);
}

// The check of n >= 64 bytes.
bool Utf8Bloecke(const uint8_t* p, size_t n) {
  using namespace utf8tabellen;
  Utf8Tabellen t;
  t.hoch1 = Tabelle(kHoch1);
  t.tief1 = Tabelle(kTief1);
  t.hoch2 = Tabelle(kHoch2);
  t.nibble = _mm256_set1_epi8(0x0F);
  // The last three bytes of a block: leads whose sequence goes on beyond it.
  t.grenze = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
      -1, -1, -1, -1, -1, -1, static_cast<char>(kGrenze3[0]), static_cast<char>(kGrenze3[1]),
      static_cast<char>(kGrenze3[2]));
  t.e0 = _mm256_set1_epi8(static_cast<char>(kE0));
  t.f0 = _mm256_set1_epi8(static_cast<char>(kF0));
  t.hochbit = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i fehler = _mm256_setzero_si256(), vorher = _mm256_setzero_si256(),
          offen = _mm256_setzero_si256();
  alignas(32) uint8_t rest[64];
  // 64 bytes at a time; the ASCII test for both halves at once, so that text
  // with a letter beyond ASCII here and there takes no unforeseen branch.
  for (size_t i = 0; i < n; i += 64) {
    __m256i x0, x1;
    if (i + 64 <= n) {
      x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
    } else {
      std::memset(rest, 0, sizeof rest);
      std::memcpy(rest, p + i, n - i);
      x0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(rest));
      x1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(rest + 32));
    }
    if (_mm256_movemask_epi8(_mm256_or_si256(x0, x1)) == 0) {
      fehler = _mm256_or_si256(fehler, offen);
      offen = _mm256_setzero_si256();
      vorher = x1;
      continue;
    }
    fehler = _mm256_or_si256(fehler, Utf8Fehler(t, x0, vorher));
    fehler = _mm256_or_si256(fehler, Utf8Fehler(t, x1, x0));
    offen = _mm256_subs_epu8(x1, t.grenze);
    vorher = x1;
  }
  fehler = _mm256_or_si256(fehler, offen);
  return _mm256_testz_si256(fehler, fehler) != 0;
}

}  // namespace

bool IstUtf8Avx2(const uint8_t* p, size_t n) {
  return n >= 64 ? Utf8Bloecke(p, n) : IstUtf8Skalar(p, n);
}

}  // namespace zk

#ifdef PZ_BILD_IN_ZIELEN
#include "Stueckzaehlung.h"
#endif

namespace zk {
namespace {

// The units of a set of pairs: each 32 bytes compared with each unit looked
// for; UTF-16 units packed to one byte each (the packing works within each
// half of the register, so the halves are put back in order).
template <class E>
void SatzAvx2(const E* p, size_t bloecke, const E* gesucht, size_t anzahl, uint64_t* masken) {
  __m256i g[kSatzeinheiten];
  for (size_t k = 0; k < anzahl; ++k)
    g[k] = sizeof(E) == 1 ? _mm256_set1_epi8(static_cast<char>(gesucht[k]))
                          : _mm256_set1_epi16(static_cast<short>(gesucht[k]));
  constexpr size_t kJe = 32 / sizeof(E);
  for (size_t b = 0; b < bloecke; ++b, p += 64) {
    __m256i t[4];
    for (size_t h = 0; h < 64 / kJe; ++h) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + h * kJe));
      __m256i treffer = _mm256_setzero_si256();
      for (size_t k = 0; k < anzahl; ++k)
        treffer = _mm256_or_si256(treffer, sizeof(E) == 1 ? _mm256_cmpeq_epi8(v, g[k])
                                                          : _mm256_cmpeq_epi16(v, g[k]));
      t[h] = treffer;
    }
    uint64_t m = 0;
    for (size_t h = 0; h < 2; ++h) {
      const __m256i x =
          sizeof(E) == 1 ? t[h] : _mm256_permute4x64_epi64(_mm256_packs_epi16(t[2 * h], t[2 * h + 1]), 0xD8);
      m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(x))) << (32 * h);
    }
    masken[b] = m;
  }
}

// Each unit looked for apart: its mask of the 64 units.
template <class E>
void EinzelnAvx2(const E* p, const E* gesucht, size_t anzahl, uint64_t* masken) {
  constexpr size_t kJe = 32 / sizeof(E);
  __m256i v[4];
  for (size_t h = 0; h < 64 / kJe; ++h)
    v[h] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + h * kJe));
  for (size_t k = 0; k < anzahl; ++k) {
    const __m256i g = sizeof(E) == 1 ? _mm256_set1_epi8(static_cast<char>(gesucht[k]))
                                     : _mm256_set1_epi16(static_cast<short>(gesucht[k]));
    uint64_t m = 0;
    for (size_t h = 0; h < 2; ++h) {
      const __m256i t =
          sizeof(E) == 1 ? _mm256_cmpeq_epi8(v[h], g)
                         : _mm256_permute4x64_epi64(_mm256_packs_epi16(_mm256_cmpeq_epi16(v[2 * h], g),
                                                                       _mm256_cmpeq_epi16(v[2 * h + 1], g)),
                                                    0xD8);
      m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(t))) << (32 * h);
    }
    masken[k] = m;
  }
}

}  // namespace
}  // namespace zk

PZ_ZIEL_ENDE

namespace zk {

extern const Verfahrenstabelle kAvx2 = {
    Verfahren::Avx2,
    &Avx2Verfuegbar,
    {static_cast<LaufFn<uint8_t>>(&LaufAvx2), static_cast<LeerFn<uint8_t>>(&LeerAvx2),
     static_cast<EndenFn<uint8_t>>(&EndenAvx2), PZ_BILD(uint8_t), &AnfangSkalar<uint8_t>,
     static_cast<SatzFn<uint8_t>>(&SatzAvx2<uint8_t>),
     static_cast<EinzelnFn<uint8_t>>(&EinzelnAvx2<uint8_t>)},
    {static_cast<LaufFn<char16_t>>(&LaufAvx2), static_cast<LeerFn<char16_t>>(&LeerAvx2),
     static_cast<EndenFn<char16_t>>(&EndenAvx2), PZ_BILD(char16_t), &AnfangSkalar<char16_t>,
     static_cast<SatzFn<char16_t>>(&SatzAvx2<char16_t>),
     static_cast<EinzelnFn<char16_t>>(&EinzelnAvx2<char16_t>)},
    &IstUtf8Avx2};

}  // namespace zk
