#include "Pruefer.h"

#include <algorithm>
#include <cstring>

#include "../ZkUtils/ZkFehler.h"
#include "Meldungen.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define PZ_X86 1
#include <immintrin.h>
#endif

namespace zk {

namespace {

const char16_t kCR = 0x0D, kLF = 0x0A, kBlank = 0x20;

Text LadefehlerText() { return u"Die Datei enthält ungültige Zeichen"; }

// ---- bits of a 64-bit mask ----

inline unsigned Bits(uint64_t x) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_popcountll(x));
#else
  unsigned n = 0;
  for (; x; x &= x - 1) ++n;
  return n;
#endif
}

// The bits set, without an instruction of its own.
inline unsigned Anzahl(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

// The bits below bit i (i < 64).
inline uint64_t Unter(size_t i) { return (uint64_t{1} << i) - 1; }

// The index of the highest bit set (x != 0).
inline unsigned Hoechstes(uint64_t x) {
#if defined(__GNUC__)
  return 63u - static_cast<unsigned>(__builtin_clzll(x));
#else
  unsigned n = 0;
  while (x >>= 1) ++n;
  return n;
#endif
}

// The index of the lowest bit set (x != 0).
inline unsigned Niedrigstes(uint64_t x) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_ctzll(x));
#else
  unsigned n = 0;
  while (!(x & 1)) x >>= 1, ++n;
  return n;
#endif
}

// The 8 bytes at p as a number whose lowest byte is p[0], on every
// processor (a plain load where the processor is little-endian).
inline uint64_t Lade64(const void* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  x = __builtin_bswap64(x);
#endif
  return x;
}

// Bit i of the result is the parity of bits 0..i of x.
inline uint64_t PraefixXorSchiebend(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// ---- the block scan ----
//
// Lines without findings cost nothing of their own: a block of 64 bytes is
// compared at once against the two characters, LF, CR and U+0000; the line
// ends are counted by their bits, and the pair characters of the block are
// correct when they alternate, opening first while no pair is open. Only a
// block with a finding or a U+0000 goes to the scan unit by unit.

// Bit i stands for unit i of the block.
struct Masken {
  uint64_t auf, zu, lf, cr, nul;
};

// The parity prefix by shifts, for every processor.
struct OhneClmul {
  static uint64_t PraefixXor(uint64_t x) { return PraefixXorSchiebend(x); }
};

template <class E>
struct SkalarMasken : OhneClmul {
  E a, z;
  SkalarMasken(E a_, E z_) : a(a_), z(z_) {}
  Masken operator()(const E* p) const {
    Masken m{0, 0, 0, 0, 0};
    for (unsigned k = 0; k < 64 / sizeof(E); ++k) {
      const uint64_t bit = uint64_t{1} << k;
      const E c = p[k];
      if (c == a) m.auf |= bit;
      if (c == z) m.zu |= bit;
      if (c == kLF) m.lf |= bit;
      if (c == kCR) m.cr |= bit;
      if (c == 0) m.nul |= bit;
    }
    return m;
  }
};

#ifdef PZ_X86

#define PZ_SSE2 __attribute__((target("sse2")))
#define PZ_AVX2 __attribute__((target("avx2,popcnt,pclmul,lzcnt,bmi")))
#define PZ_AVX512 __attribute__((target("avx512f,avx512bw,avx2,popcnt,pclmul,lzcnt,bmi")))

// The parity prefix by a carry-less multiplication with all ones.
struct MitClmul {
  PZ_AVX2 static uint64_t PraefixXor(uint64_t x) {
    const __m128i p = _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)),
                                           _mm_set1_epi8(static_cast<char>(0xFF)), 0);
    uint64_t r;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&r), p);
    return r;
  }
};

struct Sse2Masken8 : OhneClmul {
  __m128i a, z;
  PZ_SSE2 Sse2Masken8(uint8_t a_, uint8_t z_)
      : a(_mm_set1_epi8(static_cast<char>(a_))), z(_mm_set1_epi8(static_cast<char>(z_))) {}
  PZ_SSE2 static uint64_t Maske(const __m128i* g) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[0]))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[1]))) << 16 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[2]))) << 32 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[3]))) << 48;
  }
  PZ_SSE2 static uint64_t Vergleich(const __m128i* x, __m128i v) {
    __m128i g[4];
    for (int k = 0; k < 4; ++k) g[k] = _mm_cmpeq_epi8(x[k], v);
    return Maske(g);
  }
  PZ_SSE2 Masken operator()(const uint8_t* p) const {
    __m128i x[4];
    for (int k = 0; k < 4; ++k) x[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i cr = _mm_set1_epi8(0x0D), null = _mm_setzero_si128();
    __m128i paar = _mm_setzero_si128(), sonder = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      paar = _mm_or_si128(paar, _mm_or_si128(_mm_cmpeq_epi8(x[k], a), _mm_cmpeq_epi8(x[k], z)));
      sonder = _mm_or_si128(sonder, _mm_or_si128(_mm_cmpeq_epi8(x[k], cr), _mm_cmpeq_epi8(x[k], null)));
    }
    Masken m{0, 0, Vergleich(x, _mm_set1_epi8(0x0A)), 0, 0};
    if (_mm_movemask_epi8(paar)) {
      m.auf = Vergleich(x, a);
      m.zu = Vergleich(x, z);
    }
    if (_mm_movemask_epi8(sonder)) {
      m.cr = Vergleich(x, cr);
      m.nul = Vergleich(x, null);
    }
    return m;
  }
};

struct Sse2Masken16 : OhneClmul {
  __m128i a, z;
  PZ_SSE2 Sse2Masken16(char16_t a_, char16_t z_)
      : a(_mm_set1_epi16(static_cast<short>(a_))), z(_mm_set1_epi16(static_cast<short>(z_))) {}
  PZ_SSE2 static uint64_t Vergleich(const __m128i* x, __m128i v) {
    const __m128i g0 = _mm_packs_epi16(_mm_cmpeq_epi16(x[0], v), _mm_cmpeq_epi16(x[1], v));
    const __m128i g1 = _mm_packs_epi16(_mm_cmpeq_epi16(x[2], v), _mm_cmpeq_epi16(x[3], v));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g0))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g1))) << 16;
  }
  PZ_SSE2 Masken operator()(const char16_t* p) const {
    __m128i x[4];
    for (int k = 0; k < 4; ++k) x[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k));
    return Masken{Vergleich(x, a), Vergleich(x, z), Vergleich(x, _mm_set1_epi16(0x0A)),
                  Vergleich(x, _mm_set1_epi16(0x0D)), Vergleich(x, _mm_setzero_si128())};
  }
};

struct Avx2Masken8 : MitClmul {
  __m256i a, z;
  PZ_AVX2 Avx2Masken8(uint8_t a_, uint8_t z_)
      : a(_mm256_set1_epi8(static_cast<char>(a_))), z(_mm256_set1_epi8(static_cast<char>(z_))) {}
  PZ_AVX2 static uint64_t Maske(__m256i g0, __m256i g1) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(g0))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(g1))) << 32;
  }
  PZ_AVX2 Masken operator()(const uint8_t* p) const {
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
  PZ_AVX2 Avx2Masken16(char16_t a_, char16_t z_)
      : a(_mm256_set1_epi16(static_cast<short>(a_))), z(_mm256_set1_epi16(static_cast<short>(z_))) {}
  PZ_AVX2 static uint64_t Vergleich(__m256i x0, __m256i x1, __m256i v) {
    const __m256i g = _mm256_packs_epi16(_mm256_cmpeq_epi16(x0, v), _mm256_cmpeq_epi16(x1, v));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(g, 0xD8)));
  }
  PZ_AVX2 Masken operator()(const char16_t* p) const {
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16));
    return Masken{Vergleich(x0, x1, a), Vergleich(x0, x1, z),
                  Vergleich(x0, x1, _mm256_set1_epi16(0x0A)),
                  Vergleich(x0, x1, _mm256_set1_epi16(0x0D)),
                  Vergleich(x0, x1, _mm256_setzero_si256())};
  }
};

struct Avx512Masken8 : MitClmul {
  __m512i a, z;
  PZ_AVX512 Avx512Masken8(uint8_t a_, uint8_t z_)
      : a(_mm512_set1_epi8(static_cast<char>(a_))), z(_mm512_set1_epi8(static_cast<char>(z_))) {}
  PZ_AVX512 Masken operator()(const uint8_t* p) const {
    const __m512i x = _mm512_loadu_si512(p);
    return Masken{_mm512_cmpeq_epi8_mask(x, a), _mm512_cmpeq_epi8_mask(x, z),
                  _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(0x0A)),
                  _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(0x0D)),
                  _mm512_cmpeq_epi8_mask(x, _mm512_setzero_si512())};
  }
};

struct Avx512Masken16 : MitClmul {
  __m512i a, z;
  PZ_AVX512 Avx512Masken16(char16_t a_, char16_t z_)
      : a(_mm512_set1_epi16(static_cast<short>(a_))), z(_mm512_set1_epi16(static_cast<short>(z_))) {}
  // A 32-bit mask widened through a general register: GCC 12 for i686
  // otherwise leaves the upper half of the 64-bit value undefined (the
  // 32-bit Windows build counted lines of UTF-16 files wrongly).
  PZ_AVX512 static uint64_t Breit(__mmask32 m) {
    uint32_t r = _cvtmask32_u32(m);
    __asm__("" : "+r"(r));
    return r;
  }
  PZ_AVX512 Masken operator()(const char16_t* p) const {
    const __m512i x = _mm512_loadu_si512(p);
    return Masken{Breit(_mm512_cmpeq_epi16_mask(x, a)), Breit(_mm512_cmpeq_epi16_mask(x, z)),
                  Breit(_mm512_cmpeq_epi16_mask(x, _mm512_set1_epi16(0x0A))),
                  Breit(_mm512_cmpeq_epi16_mask(x, _mm512_set1_epi16(0x0D))),
                  Breit(_mm512_cmpeq_epi16_mask(x, _mm512_setzero_si512()))};
  }
};

#endif  // PZ_X86

// Where the block scan stands.
struct Laufstand {
  size_t pos;      // the next unit to scan
  size_t anfang;   // the start of the current line
  uint64_t zeile;  // its 0-based index
  bool offen;      // a pair is open
  // When the scan stopped at a block: where in it the pair characters,
  // line ends and U+0000 stand.
  bool block = false;
  uint64_t ereignisse = 0;
  uint64_t paar = 0;  // the pair characters among them
};

// Scans whole blocks while they hold no finding and no U+0000; one unit
// after each block must be there (for CR LF across blocks). With `halt`, it
// stops before the first block with a line end as well. The common block
// takes no branch of its own.
template <class E, class M, bool kGleich>
inline void LaufKern(const E* b, size_t ende, const M& maske, bool halt, Laufstand& s) {
  constexpr size_t B = 64 / sizeof(E);
  size_t pos = s.pos, anfang = s.anfang;
  uint64_t zeile = s.zeile;
  unsigned offen = s.offen ? 1 : 0;
  while (pos + B < ende) {
    const Masken m = maske(b + pos);
    uint64_t enden = m.lf;
    bool halten = false;
    if (m.cr | m.nul) {
      halten = m.nul != 0;
      // A CR ends a line unless an LF follows it.
      const uint64_t folgtLF = (m.lf >> 1) | (static_cast<uint64_t>(b[pos + B] == kLF) << (B - 1));
      enden |= m.cr & ~folgtLF;
    }
    halten = halten || (halt && enden);
    const uint64_t paar = m.auf | m.zu;
    // The 1st, 3rd, 5th... pair character must open while none is open.
    if (halten || (!kGleich && (paar & M::PraefixXor(paar)) != (offen ? m.zu : m.auf))) {
      s.block = true;
      s.ereignisse = paar | m.lf | m.cr | m.nul;
      s.paar = paar;
      break;
    }
    offen ^= Bits(paar) & 1;
    zeile += Bits(enden);
    const size_t neu = pos + Hoechstes(enden | 1) + 1;
    anfang = enden ? neu : anfang;
    pos += B;
  }
  s.pos = pos;
  s.anfang = anfang;
  s.zeile = zeile;
  s.offen = offen != 0;
}

template <class E, class M>
inline void Lauf(const E* b, size_t ende, E auf, E zu, bool halt, Laufstand& s) {
  const M maske(auf, zu);
  if (auf == zu)
    LaufKern<E, M, true>(b, ende, maske, halt, s);
  else
    LaufKern<E, M, false>(b, ende, maske, halt, s);
}

template <class E>
using LaufFn = void (*)(const E*, size_t, E, E, bool, Laufstand&);

template <class E>
void LaufSkalar(const E* b, size_t ende, E a, E z, bool h, Laufstand& s) {
  Lauf<E, SkalarMasken<E>>(b, ende, a, z, h, s);
}

#ifdef PZ_X86
PZ_SSE2 __attribute__((flatten)) void LaufSse2(const uint8_t* b, size_t e, uint8_t a, uint8_t z,
                                               bool h, Laufstand& s) {
  Lauf<uint8_t, Sse2Masken8>(b, e, a, z, h, s);
}
PZ_SSE2 __attribute__((flatten)) void LaufSse2(const char16_t* b, size_t e, char16_t a,
                                               char16_t z, bool h, Laufstand& s) {
  Lauf<char16_t, Sse2Masken16>(b, e, a, z, h, s);
}
PZ_AVX2 __attribute__((flatten)) void LaufAvx2(const uint8_t* b, size_t e, uint8_t a, uint8_t z,
                                               bool h, Laufstand& s) {
  Lauf<uint8_t, Avx2Masken8>(b, e, a, z, h, s);
}
PZ_AVX2 __attribute__((flatten)) void LaufAvx2(const char16_t* b, size_t e, char16_t a,
                                               char16_t z, bool h, Laufstand& s) {
  Lauf<char16_t, Avx2Masken16>(b, e, a, z, h, s);
}
PZ_AVX512 __attribute__((flatten)) void LaufAvx512(const uint8_t* b, size_t e, uint8_t a,
                                                   uint8_t z, bool h, Laufstand& s) {
  Lauf<uint8_t, Avx512Masken8>(b, e, a, z, h, s);
}
PZ_AVX512 __attribute__((flatten)) void LaufAvx512(const char16_t* b, size_t e, char16_t a,
                                                   char16_t z, bool h, Laufstand& s) {
  Lauf<char16_t, Avx512Masken16>(b, e, a, z, h, s);
}
#endif

Pruefer::Verfahren BestesVerfahren() {
#ifdef PZ_X86
  static const Pruefer::Verfahren v = [] {
    __builtin_cpu_init();
#ifdef __clang__
    // clang cannot ask for "abm" (LZCNT); every processor with AVX2 has it.
    const bool abm = true;
#else
    const bool abm = __builtin_cpu_supports("abm");
#endif
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                      __builtin_cpu_supports("pclmul") && abm && __builtin_cpu_supports("bmi");
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
      return Pruefer::Verfahren::Avx512;
    if (avx2) return Pruefer::Verfahren::Avx2;
    if (__builtin_cpu_supports("sse2")) return Pruefer::Verfahren::Sse2;
    return Pruefer::Verfahren::Skalar;
  }();
  return v;
#else
  return Pruefer::Verfahren::Skalar;
#endif
}

Pruefer::Verfahren& GewaehltesVerfahren() {
  static Pruefer::Verfahren v = BestesVerfahren();
  return v;
}

template <class E>
LaufFn<E> WaehleLauf() {
  switch (GewaehltesVerfahren()) {
#ifdef PZ_X86
    case Pruefer::Verfahren::Avx512:
      return static_cast<LaufFn<E>>(&LaufAvx512);
    case Pruefer::Verfahren::Avx2:
      return static_cast<LaufFn<E>>(&LaufAvx2);
    case Pruefer::Verfahren::Sse2:
      return static_cast<LaufFn<E>>(&LaufSse2);
#endif
    default:
      return &LaufSkalar<E>;
  }
}

// ---- the blanks of a line ----
//
// The word starts of a line with findings come from masks of 64 units at a
// time: where the blanks are, and where units beyond ASCII are (then the
// excerpts are not copied as they are and the columns are counted). The
// units are read in full even after the end of the line.

struct Leerstellen {
  uint64_t blank, hoch;  // bit i: unit i is U+0020, is U+0080 or above
};

template <class E>
using LeerFn = Leerstellen (*)(const E*);

Leerstellen LeerSkalar(const uint8_t* p) {
  // Eight bytes at a time: bit 7 of each byte, gathered into a byte.
  Leerstellen l{0, 0};
  for (unsigned k = 0; k < 8; ++k) {
    const uint64_t x = Lade64(p + 8 * k);  // byte j of the eight in bits 8j..8j+7
    const uint64_t t = x ^ 0x2020202020202020ull;
    const uint64_t gleich = ~((((t & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | t) |
                              0x7F7F7F7F7F7F7F7Full);
    l.blank |= (((gleich >> 7) * 0x0102040810204080ull) >> 56) << (8 * k);
    l.hoch |= ((((x & 0x8080808080808080ull) >> 7) * 0x0102040810204080ull) >> 56) << (8 * k);
  }
  return l;
}

Leerstellen LeerSkalar(const char16_t* p) {
  Leerstellen l{0, 0};
  for (unsigned k = 0; k < 64; ++k) {
    l.blank |= static_cast<uint64_t>(p[k] == kBlank) << k;
    l.hoch |= static_cast<uint64_t>(p[k] >= 0x80) << k;
  }
  return l;
}

#ifdef PZ_X86
PZ_SSE2 Leerstellen LeerSse2(const uint8_t* p) {
  const __m128i blank = _mm_set1_epi8(0x20);
  Leerstellen l{0, 0};
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    l.blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, blank))))
               << (16 * k);
    l.hoch |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(x))) << (16 * k);
  }
  return l;
}

PZ_SSE2 Leerstellen LeerSse2(const char16_t* p) {
  const __m128i blank = _mm_set1_epi16(0x20), ascii = _mm_set1_epi16(0x7F);
  Leerstellen l{0, 0};
  for (int k = 0; k < 4; ++k) {
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 8));
    const __m128i b = _mm_packs_epi16(_mm_cmpeq_epi16(x0, blank), _mm_cmpeq_epi16(x1, blank));
    // Units above 0x7F: their bits beyond the lowest seven are not all zero.
    const __m128i a0 = _mm_cmpeq_epi16(_mm_andnot_si128(ascii, x0), _mm_setzero_si128());
    const __m128i a1 = _mm_cmpeq_epi16(_mm_andnot_si128(ascii, x1), _mm_setzero_si128());
    const uint32_t h = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a0, a1))) ^ 0xFFFF;
    l.blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(b))) << (16 * k);
    l.hoch |= static_cast<uint64_t>(h) << (16 * k);
  }
  return l;
}

PZ_AVX2 Leerstellen LeerAvx2(const uint8_t* p) {
  const __m256i blank = _mm256_set1_epi8(0x20);
  const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return Leerstellen{Avx2Masken8::Maske(_mm256_cmpeq_epi8(x0, blank), _mm256_cmpeq_epi8(x1, blank)),
                     Avx2Masken8::Maske(x0, x1)};
}

PZ_AVX2 Leerstellen LeerAvx2(const char16_t* p) {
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

PZ_AVX512 Leerstellen LeerAvx512(const uint8_t* p) {
  const __m512i x = _mm512_loadu_si512(p);
  return Leerstellen{_mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(0x20)), _mm512_movepi8_mask(x)};
}

PZ_AVX512 Leerstellen LeerAvx512(const char16_t* p) {
  const __m512i x0 = _mm512_loadu_si512(p), x1 = _mm512_loadu_si512(p + 32);
  const __m512i blank = _mm512_set1_epi16(0x20), nichtAscii = _mm512_set1_epi16(-0x80);
  return Leerstellen{
      Avx512Masken16::Breit(_mm512_cmpeq_epi16_mask(x0, blank)) |
          Avx512Masken16::Breit(_mm512_cmpeq_epi16_mask(x1, blank)) << 32,
      Avx512Masken16::Breit(_mm512_test_epi16_mask(x0, nichtAscii)) |
          Avx512Masken16::Breit(_mm512_test_epi16_mask(x1, nichtAscii)) << 32};
}
#endif  // PZ_X86

template <class E>
LeerFn<E> WaehleLeer() {
  switch (GewaehltesVerfahren()) {
#ifdef PZ_X86
    case Pruefer::Verfahren::Avx512:
      return static_cast<LeerFn<E>>(&LeerAvx512);
    case Pruefer::Verfahren::Avx2:
      return static_cast<LeerFn<E>>(&LeerAvx2);
    case Pruefer::Verfahren::Sse2:
      return static_cast<LeerFn<E>>(&LeerSse2);
#endif
    default:
      return static_cast<LeerFn<E>>(&LeerSkalar);
  }
}

// The first index in [i, n) whose unit is U+0000, CR, LF, a or b.
template <class E>
inline size_t SucheNaechstes(const E* p, size_t i, size_t n, E a, E b) {
  for (; i < n; ++i) {
    const E c = p[i];
    if (c == a || c == b || c == kCR || c == kLF || c == 0) return i;
  }
  return n;
}

inline bool AllesAscii(const uint8_t* p, size_t n) {
  uint8_t oder = 0;
  for (size_t i = 0; i < n; ++i) oder |= p[i];
  return oder < 0x80;
}

inline bool AllesAscii(const char16_t* p, size_t n) {
  char16_t oder = 0;
  for (size_t i = 0; i < n; ++i) oder |= p[i];
  return oder < 0x80;
}

}  // namespace

// The scan of the current line; see Zeilenabtaster below.
class Pruefer::Abtaster {
 public:
  virtual ~Abtaster() = default;
  virtual void Abschliessen() = 0;
  uint64_t zeile = 0;  // 0-based index of the current line
  bool offen = false;  // a pair is open
};

namespace {

// What the scan needs besides its units: the texts of the messages, where
// they go and how an excerpt that is not ASCII is decoded and encoded.
struct Ausgabe {
  const Logkodierer& log;
  Befundsenke& senke;
  std::string teilAuf;  // from ': "' to the excerpt, opening character found
  std::string teilZu;   // the same, closing character found
  // The log lines not yet handed on are the first `laenge` bytes of `text`;
  // the bytes after them are room for the next lines, written in place.
  std::string text;
  size_t laenge = 0;
  std::string zwischen;  // a text encoded on its own before it is appended
  uint64_t befunde = 0;
  const std::array<char16_t, 256>* tabelle = nullptr;  // single-byte files
  bool utf8 = false;                                   // UTF-8 files
  bool logUtf8 = false;  // the log is UTF-8: well-formed UTF-8 goes in unchanged

  // Log lines go on in portions of about this size, also in the middle of a
  // piece, so that many long excerpts do not gather in memory.
  static constexpr size_t kPortion = 64 << 10;

  // Room for n bytes after the log lines; Geschrieben tells how many of
  // them were used. The room stays when a portion goes on, so that it is
  // made (and zeroed) only now and then.
  char* Platz(size_t n) {
    if (text.size() - laenge < n) text.resize(std::max(laenge + n, kPortion + (kPortion >> 2)));
    return &text[0] + laenge;
  }
  void Geschrieben(size_t n) { laenge += n; }
  void Anhaengen(const char* p, size_t n) {
    std::memcpy(Platz(n), p, n);
    laenge += n;
  }
  void Anhaengen(const std::string& s) { Anhaengen(s.data(), s.size()); }

  void Weitergeben() {
    if (laenge >= kPortion) Abgeben();
  }
  // Hands on what is there.
  void Abgeben() {
    if (laenge == 0) return;
    text.resize(laenge);
    senke.Anhaengen(text);
    laenge = 0;
  }
};

// A finding whose excerpt is not yet written. Indices count from the start
// of the part of the line still kept.
struct Offen {
  size_t versatz;   // the finding
  size_t anfang;    // the start of its excerpt (a word start)
  bool aufZeichen;  // an opening character while a pair was open
};

// What is known of the current line; indices as in Offen.
struct Zeilenstand {
  size_t ersterWort = kUnbekannt;  // the line's first word start
  // The units before this index are this many UTF-16 code units; counted on
  // as the findings are written, which is in the order of the line.
  size_t spalteVersatz = 0;
  uint64_t spalteEinheiten = 0;
  // The last two word starts (wort2 < wort1) before index `geprueft`.
  size_t wort1 = kUnbekannt, wort2 = kUnbekannt;
  size_t geprueft = 0;
  size_t naechsterVersuch = 0;  // kept length at which waiting excerpts are tried again
};

// Scans units of type E (bytes of an ASCII-compatible file, or UTF-16 code
// units). The buffer [0, ende) holds the current line from `anfang`;
// [pos, ende) is not yet scanned.
//
// A line longer than kLang units is not kept whole: what lies before the
// second-last word start and before the excerpts still to be written can no
// longer be part of any excerpt and is dropped.
template <class E>
class Zeilenabtaster final : public Pruefer::Abtaster {
 public:
  static constexpr size_t kBlock = 64 / sizeof(E);
  static constexpr size_t kLang = 2 * Pruefer::kStueck;
  // Units after the end of the data that are never given out as room: an
  // excerpt is copied in pieces of 16 bytes that may read into them.
  static constexpr size_t kRand = 64;

  Zeilenabtaster(E auf, E zu, Ausgabe& aus)
      : FAuf(auf), FZu(zu), FAus(aus), FLauf(WaehleLauf<E>()), FLeer(WaehleLeer<E>()) {
    FOffene.resize(64);
    for (int a = 0; a < 2; ++a) {
      const std::string& t = a ? FAus.teilAuf : FAus.teilZu;
      FTeilKurz = FTeilKurz && t.size() <= sizeof FTeil[a];
      if (FTeilKurz) std::memcpy(FTeil[a], t.data(), t.size());
      FTeilLaenge[a] = t.size();
    }
  }

  // Room for at least Pruefer::kStueck further units after the line so far.
  E* Platz(size_t& platz) {
    if (FEnde - FAnfang > kLang && !FTextEnde) Kuerzen();
    if (FAnfang > 0 && FPuf.size() - FEnde < Pruefer::kStueck + kRand) {
      std::memmove(FPuf.data(), FPuf.data() + FAnfang, (FEnde - FAnfang) * sizeof(E));
      FPos -= FAnfang;
      FEnde -= FAnfang;
      FAnfang = 0;
    }
    if (FPuf.size() - FEnde < Pruefer::kStueck + kRand)
      FPuf.resize(std::max(FPuf.size() * 2, FEnde + Pruefer::kStueck + kRand));
    platz = FPuf.size() - FEnde - kRand;
    return FPuf.data() + FEnde;
  }

  // Where the units written into the room given by Platz stand.
  const E* Neu() const { return FPuf.data() + FEnde; }
  // n units were written into the room given by Platz.
  void Hinzu(size_t n) {
    FEnde += n;
    Abtasten();
  }

  void Abschliessen() override {
    if (!FTextEnde) ZeileBeenden(FEnde);
  }

 private:
  void Abtasten() {
    if (FTextEnde) {
      FEnde = FPos;  // everything after the first U+0000 is ignored
      return;
    }
    E* b = FPuf.data();
    if (FCrOffen && FPos < FEnde) {
      FCrOffen = false;
      if (b[FPos] == kLF) FAnfang = ++FPos;
    }
    while (FPos < FEnde) {
      // While findings wait for the end of their line, up to that line end.
      Laufstand s{FPos, FAnfang, zeile, offen};
      FLauf(b, FEnde, FAuf, FZu, FKopf < FAnzahl, s);
      if (s.zeile != zeile) NeueZeile();
      FPos = s.pos;
      FAnfang = s.anfang;
      zeile = s.zeile;
      offen = s.offen;
      if (FPos >= FEnde) break;
      if (s.block)
        LangsamImBlock(s.ereignisse, s.paar);
      else
        Langsam(std::min(FPos + kBlock, FEnde));
      if (FTextEnde) return;
    }
  }

  // The scan unit by unit up to `grenze`.
  void Langsam(size_t grenze) {
    while (FPos < grenze) {
      const size_t i = SucheNaechstes(FPuf.data(), FPos, grenze, FAuf, FZu);
      if (i == grenze) {
        FPos = grenze;
        return;
      }
      Ereignis(i);
      if (FTextEnde) return;
    }
  }

  // The block at FPos event by event; bit k of `ereignisse` marks unit k,
  // of `paar` a pair character. With two different characters, the pair
  // characters before a line end are taken without a branch of their own:
  // after each, a pair is open exactly when it opens, and it is a finding
  // when it is the same as the one before.
  void LangsamImBlock(uint64_t ereignisse, uint64_t paar) {
    const size_t basis = FPos;
    if (FAuf != FZu) {
      if (FOffene.size() < FAnzahl + kBlock) FOffene.resize(2 * (FAnzahl + kBlock));
      const E* b = FPuf.data();
      uint64_t enden = ereignisse & ~paar;
      for (;;) {
        const uint64_t vorEnde = enden ? (enden & (0 - enden)) - 1 : ~uint64_t{0};
        for (uint64_t q = paar & vorEnde; q; q &= q - 1) {
          const size_t i = basis + Niedrigstes(q);
          const bool aufZeichen = b[i] == FAuf;
          Offen& o = FOffene[FAnzahl];  // kept when it is a finding
          o.versatz = i - FAnfang;
          o.anfang = kUnbekannt;
          o.aufZeichen = aufZeichen;
          FAnzahl += aufZeichen == offen ? 1 : 0;
          offen = aufZeichen;
          FPos = i + 1;
        }
        paar &= ~vorEnde;
        if (!enden) break;
        const size_t i = basis + Niedrigstes(enden);
        enden &= enden - 1;
        if (i < FPos) continue;  // the LF of a CR LF
        Ereignis(i);
        if (FTextEnde) return;
      }
      FPos = std::max(FPos, basis + kBlock);
      return;
    }
    while (ereignisse) {
      const size_t i = basis + Niedrigstes(ereignisse);
      ereignisse &= ereignisse - 1;
      if (i < FPos) continue;  // the LF of a CR LF
      Ereignis(i);
      if (FTextEnde) return;
    }
    FPos = std::max(FPos, basis + kBlock);
  }

  // A pair character, a line end or U+0000 at index i.
  void Ereignis(size_t i) {
    E* b = FPuf.data();
    const E c = b[i];
    if (c == FAuf || c == FZu) {
      if (!offen && c == FAuf)
        offen = true;
      else if (offen && c == FZu)
        offen = false;
      else
        Befund(i, c == FAuf);
      FPos = i + 1;
      return;
    }
    // An LF whose CR the block scan passed ends the line at the CR.
    ZeileBeenden(c == kLF && i > FAnfang && b[i - 1] == kCR ? i - 1 : i);
    if (c == 0) {
      FTextEnde = true;
      FPos = FEnde = FAnfang = i;
      return;
    }
    size_t naechste = i + 1;
    if (c == kCR) {
      if (naechste < FEnde) {
        if (b[naechste] == kLF) ++naechste;
      } else {
        FCrOffen = true;
      }
    }
    FPos = FAnfang = naechste;
    ++zeile;
  }

  void NeueZeile() {
    FAnzahl = 0;
    FKopf = 0;
    FZ = Zeilenstand();
  }

  // A finding at index i of the buffer. Its column is counted when it is
  // written.
  void Befund(size_t i, bool aufZeichen) {
    if (FAnzahl == FOffene.size()) FOffene.resize(2 * FAnzahl);
    Offen& o = FOffene[FAnzahl++];
    o.versatz = i - FAnfang;
    o.anfang = kUnbekannt;
    o.aufZeichen = aufZeichen;
  }

  // UTF-16 code units of n units of the line.
  uint64_t Einheiten(const E* p, size_t n) const {
    if (sizeof(E) == 1 && FAus.utf8) return Utf8Einheiten(reinterpret_cast<const uint8_t*>(p), n);
    return n;
  }

  // The column of the unit at index f of the kept line (not before the
  // findings written so far).
  uint64_t Spalte(const E* z, size_t f) {
    FZ.spalteEinheiten += Einheiten(z + FZ.spalteVersatz, f - FZ.spalteVersatz);
    FZ.spalteVersatz = f;
    return FZ.spalteEinheiten + 1;
  }

  // The excerpt of a finding at f begins two word starts before it, or at
  // the line's first word when there are fewer.
  size_t AuszugAnfang(const E* z, size_t f) {
    size_t gefunden = 0, anfang = f;
    for (size_t j = f; j > 0;) {
      --j;
      if (FZ.ersterWort != kUnbekannt && j < FZ.ersterWort) break;
      if (z[j] != kBlank && (j == 0 || z[j - 1] == kBlank)) {
        anfang = j;
        if (++gefunden == 2) break;
      }
    }
    if (gefunden < 2) FZ.ersterWort = anfang;
    return anfang;
  }

  // The excerpt that begins at word start a ends before the sixth word, or
  // at the end of the line (n units). When the line may go on beyond n,
  // kUnbekannt while the sixth word has not begun.
  static size_t AuszugEnde(const E* z, size_t n, size_t a, bool zeilenende) {
    size_t woerter = 1;
    for (size_t j = a + 1; j < n; ++j)
      if (z[j] != kBlank && z[j - 1] == kBlank && ++woerter == 6) return j;
    return zeilenende ? n : kUnbekannt;
  }

  // The current line ends at index `ende` of the buffer. The word starts
  // from the first excerpt on are counted once for all findings, from masks
  // of the blanks; the same masks tell whether the units looked at are all
  // ASCII, in which case the excerpts are copied as they are and the
  // columns need no count.
  void ZeileBeenden(size_t ende) {
    if (FAnzahl > FKopf) {
      const E* z = FPuf.data() + FAnfang;
      const size_t n = ende - FAnfang;
      Offen& erster = FOffene[FKopf];
      // Near the start of the kept line the word starts are counted from
      // there: the word numbers differ by those before the first excerpt,
      // and the excerpts are the same.
      if (erster.anfang == kUnbekannt)
        erster.anfang = erster.versatz < kNah ? 0 : AuszugAnfang(z, erster.versatz);
      if (erster.anfang == 0 && n <= 64) {
        KurzeZeileBeenden(z, n);
        NeueZeile();
        return;
      }
      // Word starts from there up to the sixth after the last finding; for
      // each 64 units also their mask and the number of word starts before.
      const size_t anfang = erster.anfang;
      const size_t letzter = FOffene[FAnzahl - 1].versatz;
      size_t anzahl = 0, nachLetztem = 0;
      uint64_t hoch = 0;
      bool blankDavor = anfang == 0 || z[anfang - 1] == kBlank;
      for (size_t j = anfang, c = 0; j < n; j += 64, ++c) {
        const size_t bis = std::min(n, j + 64);
        if (FWorte.size() < anzahl + 64) FWorte.resize(2 * (anzahl + 64));
        if (FWortmasken.size() <= c) FWortmasken.resize(2 * c + 16);
        // The units after the line that the mask reads are in the buffer (kRand).
        const Leerstellen l = FLeer(z + j);
        const uint64_t gueltig = bis - j == 64 ? ~uint64_t{0} : (uint64_t{1} << (bis - j)) - 1;
        hoch |= l.hoch & gueltig;
        uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | (blankDavor ? 1 : 0));
        blankDavor = (l.blank >> 63) != 0;
        FWortmasken[c] = Wortmaske{starts, anzahl};
        if (j <= letzter && letzter < bis) nachLetztem = anzahl + Anzahl(starts & Unter(letzter - j));
        size_t* w = FWorte.data();
        for (; starts; starts &= starts - 1) w[anzahl++] = j + Niedrigstes(starts);
        if (bis > letzter && anzahl >= nachLetztem + 6) break;
      }
      // Every excerpt lies in the units looked at.
      const bool ascii = hoch == 0;
      // The columns: the units before those looked at are counted at once;
      // from there on, when they are ASCII, each unit is one.
      if (FZ.spalteVersatz < anfang) Spalte(z, anfang);
      const size_t von = FZ.spalteVersatz;
      const bool spaltenDirekt = sizeof(E) != 1 || !FAus.utf8 || ascii;
      Zeilenkopf();
      for (size_t k = FKopf; k < FAnzahl; ++k) {
        const Offen& o = FOffene[k];
        const size_t f = o.versatz;
        // Word number `vor`: the first that starts at or after the finding.
        const Wortmaske& m = FWortmasken[(f - anfang) / 64];
        const size_t vor = m.davor + Anzahl(m.starts & Unter((f - anfang) % 64));
        const size_t wort = vor >= 2 ? vor - 2 : 0;
        const size_t a = wort < anzahl ? FWorte[wort] : f;
        const size_t e = wort + 5 < anzahl ? FWorte[wort + 5] : n;
        const uint64_t spalte =
            spaltenDirekt ? FZ.spalteEinheiten + (f - von) + 1 : Spalte(z, f);
        Schreibe(o, spalte, z, a, e, ascii);
      }
    }
    NeueZeile();
  }

  // The same for a line of at most 64 units whose word starts are counted
  // from its start: the excerpts straight from the mask of the word starts.
  void KurzeZeileBeenden(const E* z, size_t n) {
    const Leerstellen l = FLeer(z);  // reads after the line (kRand)
    const uint64_t gueltig = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    const uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | 1);
    const bool ascii = (l.hoch & gueltig) == 0;
    const bool spaltenDirekt = sizeof(E) != 1 || !FAus.utf8 || ascii;
    const size_t von = FZ.spalteVersatz;
    Zeilenkopf();
    for (size_t k = FKopf; k < FAnzahl; ++k) {
      const Offen& o = FOffene[k];
      const size_t f = o.versatz;
      // From the second-last word start before the finding, or the first
      // of the line, to the fifth word start after that one.
      size_t a = f, e = n;
      if (starts) {
        const uint64_t vorher = starts & ((uint64_t{1} << f) - 1);
        const uint64_t ohneLetzten = vorher & ~(uint64_t{1} << Hoechstes(vorher | 1));
        a = ohneLetzten ? Hoechstes(ohneLetzten) : Niedrigstes(starts);
        uint64_t danach = (starts >> a) & ~uint64_t{1};
        for (int w = 0; w < 4; ++w) danach &= danach - 1;
        const size_t fuenfter = a + Niedrigstes(danach | uint64_t{1} << 63);
        e = danach ? fuenfter : n;
      }
      const uint64_t spalte =
          spaltenDirekt ? FZ.spalteEinheiten + (f - von) + 1 : Spalte(z, f);
      Schreibe(o, spalte, z, a, e, ascii);
    }
  }

  // A long line: writes the findings whose excerpt is complete and drops
  // what no excerpt can need any more.
  void Kuerzen() {
    const E* z = FPuf.data() + FAnfang;
    const size_t n = FEnde - FAnfang;
    if (FKopf < FAnzahl && n >= FZ.naechsterVersuch) {
      Zeilenkopf();
      for (; FKopf < FAnzahl; ++FKopf) {
        Offen& o = FOffene[FKopf];
        if (o.anfang == kUnbekannt) o.anfang = AuszugAnfang(z, o.versatz);
        const size_t e = AuszugEnde(z, n, o.anfang, false);
        if (e == kUnbekannt) break;
        Schreibe(o, Spalte(z, o.versatz), z, o.anfang, e, false);
      }
      if (FKopf == FAnzahl) {
        FAnzahl = 0;
        FKopf = 0;
      } else {
        FZ.naechsterVersuch = 2 * n;
        if (FKopf > FAnzahl / 2) {
          std::copy(FOffene.begin() + static_cast<std::ptrdiff_t>(FKopf),
                    FOffene.begin() + static_cast<std::ptrdiff_t>(FAnzahl), FOffene.begin());
          FAnzahl -= FKopf;
          FKopf = 0;
        }
      }
    }
    // The last two word starts before the scan position; the units before
    // `geprueft` were looked at before.
    const size_t gelesen = FPos - FAnfang;
    size_t w1 = kUnbekannt, w2 = kUnbekannt;
    for (size_t j = gelesen; j > FZ.geprueft;) {
      --j;
      if (z[j] != kBlank && (j == 0 || z[j - 1] == kBlank)) {
        if (w1 == kUnbekannt) {
          w1 = j;
        } else {
          w2 = j;
          break;
        }
      }
    }
    if (w2 != kUnbekannt) {
      FZ.wort1 = w1;
      FZ.wort2 = w2;
    } else if (w1 != kUnbekannt) {
      FZ.wort2 = FZ.wort1;
      FZ.wort1 = w1;
    }
    FZ.geprueft = gelesen;
    if (FZ.wort2 == kUnbekannt || FZ.wort2 == 0) return;
    // Keep the blank before the second-last word start, so that it still
    // begins a word.
    size_t schnitt = FZ.wort2 - 1;
    if (FKopf < FAnzahl) {
      Offen& o = FOffene[FKopf];
      if (o.anfang == kUnbekannt) o.anfang = AuszugAnfang(z, o.versatz);
      schnitt = std::min(schnitt, o.anfang);
    }
    if (schnitt == 0) return;
    if (FZ.spalteVersatz < schnitt) {
      FZ.spalteEinheiten += Einheiten(z + FZ.spalteVersatz, schnitt - FZ.spalteVersatz);
      FZ.spalteVersatz = 0;
    } else {
      FZ.spalteVersatz -= schnitt;
    }
    for (size_t k = FKopf; k < FAnzahl; ++k) {
      FOffene[k].versatz -= schnitt;
      if (FOffene[k].anfang != kUnbekannt) FOffene[k].anfang -= schnitt;
    }
    FZ.wort1 -= schnitt;
    FZ.wort2 -= schnitt;
    FZ.geprueft -= schnitt;
    FZ.ersterWort = kUnbekannt;  // every later finding has two word starts before it
    FZ.naechsterVersuch = FZ.naechsterVersuch > schnitt ? FZ.naechsterVersuch - schnitt : 0;
    FAnfang += schnitt;
  }

  // Writes the log line of finding o at column `spalte`; its excerpt is
  // [a, e) of the kept line z, trimmed; `ascii`: the excerpt is known to be
  // ASCII.
  // The head of the current line must be made (Zeilenkopf).
  void Schreibe(const Offen& o, uint64_t spalte, const E* z, size_t a, size_t e, bool ascii) {
    while (a < e && z[a] <= kBlank) ++a;
    while (e > a && z[e - 1] <= kBlank) --e;
    const size_t n = e - a;
    if (sizeof(E) == 1 && FTeilKurz && n <= kKurz && (ascii || AllesAscii(z + a, n))) {
      // The usual line, written in place by copies of fixed sizes; the room
      // asked for covers what they write beyond the line (the head and the
      // texts at most 48, 27 and 32 bytes, the excerpt rounded up to 16).
      char* const q0 = FAus.Platz(128 + kKurz + 16);
      char* q = q0;
      std::memcpy(q, FKopfText, sizeof FKopfText);
      q += FKopfLaenge;
      q += TausenderpunkteAscii(spalte, q);
      const int t = o.aufZeichen ? 1 : 0;
      std::memcpy(q, FTeil[t], sizeof FTeil[t]);
      q += FTeilLaenge[t];
      // The units after the excerpt that the copies read are in the buffer
      // (kRand).
      const char* p = reinterpret_cast<const char*>(z + a);
      std::memcpy(q, p, 32);
      for (size_t k = 32; k < n; k += 16) std::memcpy(q + k, p + k, 16);
      q += n;
      std::memcpy(q, "\"\r\n", 3);
      FAus.Geschrieben(static_cast<size_t>(q + 3 - q0));
    } else {
      FAus.Anhaengen(FKopfText, FKopfLaenge);
      char zahl[32];
      FAus.Anhaengen(zahl, TausenderpunkteAscii(spalte, zahl));
      FAus.Anhaengen(o.aufZeichen ? FAus.teilAuf : FAus.teilZu);
      AuszugAnhaengen(z + a, n, ascii);
      FAus.Anhaengen("\"\r\n", 3);
    }
    ++FAus.befunde;
    FAus.Weitergeben();
  }

  // "Zeile …, Spalte " of the current line. The number of the line after
  // the last head is counted on in the head, digit by digit, unless that
  // would make it longer.
  void Zeilenkopf() {
    if (FKopfZeile == zeile) return;
    if (FKopfZeile != kKeinKopf && FKopfZeile + 1 == zeile) {
      FKopfZeile = zeile;
      for (size_t i = FKopfLaenge - 9; i > 6;) {
        char& c = FKopfText[--i];
        if (c == '.') continue;
        if (c != '9') {
          ++c;
          return;
        }
        c = '0';
      }
    }
    std::memcpy(FKopfText, "Zeile ", 6);
    const size_t l = 6 + TausenderpunkteAscii(zeile + 1, FKopfText + 6);
    std::memcpy(FKopfText + l, ", Spalte ", 9);
    FKopfLaenge = l + 9;
    FKopfZeile = zeile;
  }

  void AuszugAnhaengen(const E* p, size_t n, bool ascii) {
    if (ascii || AllesAscii(p, n)) {
      if (sizeof(E) == 1) {
        FAus.Anhaengen(reinterpret_cast<const char*>(p), n);
      } else {
        char* q = FAus.Platz(n);
        for (size_t i = 0; i < n; ++i) q[i] = static_cast<char>(p[i]);
        FAus.Geschrieben(n);
      }
      return;
    }
    std::string& t = FAus.zwischen;
    t.clear();
    if (sizeof(E) == 2) {
      FAus.log.Anhaengen(reinterpret_cast<const char16_t*>(p), n, t);
      FAus.Anhaengen(t);
      return;
    }
    const uint8_t* q = reinterpret_cast<const uint8_t*>(p);
    Text u;
    if (FAus.utf8) {
      // The excerpt begins and ends at whole sequences.
      if (FAus.logUtf8 && IstUtf8(q, n)) {
        FAus.Anhaengen(reinterpret_cast<const char*>(q), n);
        return;
      }
      Utf8NachUtf16(q, n, u);
    } else {
      u.reserve(n);
      for (size_t i = 0; i < n; ++i) u += (*FAus.tabelle)[q[i]];
    }
    FAus.log.Anhaengen(u.data(), u.size(), t);
    FAus.Anhaengen(t);
  }

  const E FAuf, FZu;
  Ausgabe& FAus;
  const LaufFn<E> FLauf;
  const LeerFn<E> FLeer;
  std::vector<E> FPuf;
  size_t FAnfang = 0, FPos = 0, FEnde = 0;
  bool FCrOffen = false;   // the data so far ended in CR: a following LF belongs to it
  bool FTextEnde = false;  // a U+0000 ended the text
  std::vector<Offen> FOffene;  // the first FAnzahl are the findings of the line
  size_t FAnzahl = 0;
  size_t FKopf = 0;  // findings before this index are written
  std::vector<size_t> FWorte;  // word starts of a line that ends
  struct Wortmaske {
    uint64_t starts;  // bit i: unit i of the 64 is a word start
    size_t davor;     // word starts before the 64 units
  };
  std::vector<Wortmaske> FWortmasken;
  Zeilenstand FZ;
  // A first finding this close to the start of the kept line has its word
  // starts counted from there.
  static constexpr size_t kNah = 256;
  // The longest excerpt written by the usual way.
  static constexpr size_t kKurz = 256;
  char FKopfText[48];  // "Zeile …, Spalte " of line FKopfZeile
  size_t FKopfLaenge = 0;
  static constexpr uint64_t kKeinKopf = ~uint64_t{0};
  uint64_t FKopfZeile = kKeinKopf;
  // The texts from ': "' to the excerpt (closing, opening character found)
  // when both fit the copies of fixed size.
  char FTeil[2][32] = {};
  size_t FTeilLaenge[2] = {};
  bool FTeilKurz = true;
};

using Abtaster8 = Zeilenabtaster<uint8_t>;
using Abtaster16 = Zeilenabtaster<char16_t>;

bool HostLittleEndian() {
  const uint16_t eins = 1;
  uint8_t b;
  std::memcpy(&b, &eins, 1);
  return b == 1;
}

}  // namespace

struct Pruefer::Zustand {
  Zustand(const Logkodierer& log, Befundsenke& senke)
      : aus{log, senke, {}, {}, {}, 0, {}, 0, nullptr, false, false} {}
  Ausgabe aus;
};

Pruefer::Verfahren Pruefer::Blockverfahren() { return GewaehltesVerfahren(); }

void Pruefer::SetzeBlockverfahren(Verfahren v) {
  GewaehltesVerfahren() = std::min(v, BestesVerfahren());
}

Pruefer::Pruefer(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
                 Befundsenke& senke)
    : FAuf(auf), FZu(zu), FCp(cp), FLog(log), FZustand(new Zustand(log, senke)) {
  auto teil = [&](char16_t gefunden, char16_t statt) {
    Text t = Formatiere(u": \"%s\" statt \"%s\" gefunden: \"", {Text(1, gefunden), Text(1, statt)});
    std::string s;
    FLog.Anhaengen(t.data(), t.size(), s);
    return s;
  };
  FZustand->aus.teilAuf = teil(auf, zu);
  FZustand->aus.teilZu = teil(zu, auf);
  FZustand->aus.logUtf8 = dynamic_cast<const Utf8Logkodierer*>(&log) != nullptr;
}

Pruefer::~Pruefer() = default;

bool Pruefer::Fehlerhaft() const { return Befunde() > 0; }

uint64_t Pruefer::Befunde() const {
  return FZustand->aus.befunde + (FAbtaster && FAbtaster->offen && FAbgeschlossen ? 1 : 0);
}

uint8_t* Pruefer::Puffer(size_t& platz) {
  if (FKopf || !FByteweise) {
    if (FRoh.empty()) FRoh.resize(kStueck);
    platz = kStueck - FRohEnde;
    return FRoh.data() + FRohEnde;
  }
  return static_cast<Abtaster8*>(FAbtaster.get())->Platz(platz);
}

void Pruefer::Verarbeite(size_t n) {
  if (n == 0) return;
  FGesamt += n;
  if (FKopf) {
    FRohEnde += n;
    if (FRohEnde >= 3) ModusFestlegen();
  } else if (FByteweise) {
    BytesHinzu(n);
  } else {
    Dekodieren(FRoh.data(), n);
  }
  Weitergeben();
}

void Pruefer::ModusFestlegen() {
  FKopf = false;
  const uint8_t* p = FRoh.data();
  size_t n = FRohEnde, marke = 0;
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    FQuelle = Quelle::Utf8Streng;
    marke = 3;
  } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    FQuelle = Quelle::Utf16LE;
    marke = 2;
  } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    FQuelle = Quelle::Utf16BE;
    marke = 2;
  } else {
    FQuelle = FCp.istUtf8 ? Quelle::Utf8Tolerant : Quelle::Einzelbyte;
  }
  Ausgabe& aus = FZustand->aus;
  aus.utf8 = FQuelle == Quelle::Utf8Streng || FQuelle == Quelle::Utf8Tolerant;
  aus.tabelle = FQuelle == Quelle::Einzelbyte ? &FCp.tabelle : nullptr;
  FUtf8 = Utf8Dekodierer(FQuelle == Quelle::Utf8Streng);

  // The scan runs on the bytes themselves when both characters are single
  // bytes of an ASCII-compatible encoding; otherwise on decoded UTF-16.
  int auf = -1, zu = -1;
  if (aus.utf8) {
    if (FAuf < 0x80) auf = FAuf;
    if (FZu < 0x80) zu = FZu;
  } else if (FQuelle == Quelle::Einzelbyte) {
    // Bytes below 0x80 must be ASCII, and no other byte may give a unit that
    // ends a line or a word.
    bool asciiTreu = true;
    for (int b = 0; b < 256; ++b)
      asciiTreu = asciiTreu && (b < 0x80 ? FCp.tabelle[b] == b : FCp.tabelle[b] > kBlank);
    int nAuf = 0, nZu = 0;
    for (int b = 0; b < 256; ++b) {
      if (FCp.tabelle[b] == FAuf) auf = b, ++nAuf;
      if (FCp.tabelle[b] == FZu) zu = b, ++nZu;
    }
    if (!asciiTreu || nAuf != 1 || nZu != 1) auf = zu = -1;
  }
  FByteweise = auf >= 0 && zu >= 0;
  if (FByteweise)
    FAbtaster.reset(new Abtaster8(static_cast<uint8_t>(auf), static_cast<uint8_t>(zu), aus));
  else
    FAbtaster.reset(new Abtaster16(FAuf, FZu, aus));

  // The bytes read so far, after the mark.
  if (FByteweise) {
    auto* ab = static_cast<Abtaster8*>(FAbtaster.get());
    size_t platz;
    uint8_t* ziel = ab->Platz(platz);
    if (n > marke) std::memcpy(ziel, p + marke, n - marke);  // p is null before any byte
    BytesHinzu(n - marke);
  } else {
    Dekodieren(p + marke, n - marke);
  }
  FRohEnde = 0;
}

void Pruefer::BytesHinzu(size_t n) {
  auto* ab = static_cast<Abtaster8*>(FAbtaster.get());
  if (FQuelle == Quelle::Utf8Streng && !FUtf8.Pruefe(ab->Neu(), n))
    throw ELadefehler(LadefehlerText());
  ab->Hinzu(n);
}

void Pruefer::Dekodieren(const uint8_t* p, size_t n) {
  auto* ab = static_cast<Abtaster16*>(FAbtaster.get());
  size_t platz;
  char16_t* ziel = ab->Platz(platz);  // at least kStueck units, n <= kStueck
  size_t k = 0;
  switch (FQuelle) {
    case Quelle::Utf16LE:
    case Quelle::Utf16BE: {
      const bool le = FQuelle == Quelle::Utf16LE;
      size_t i = 0;
      auto einheit = [le](uint8_t x, uint8_t y) {
        return static_cast<char16_t>(le ? (x | (y << 8)) : ((x << 8) | y));
      };
      if (FUngerade >= 0 && n > 0) {
        ziel[k++] = einheit(static_cast<uint8_t>(FUngerade), p[0]);
        FUngerade = -1;
        i = 1;
      }
      const size_t paare = (n - i) / 2;
      if (le == HostLittleEndian()) {
        std::memcpy(ziel + k, p + i, paare * 2);
        k += paare;
        i += paare * 2;
      } else {
        for (; i + 1 < n; i += 2) ziel[k++] = einheit(p[i], p[i + 1]);
      }
      if (i < n) FUngerade = p[i];
      break;
    }
    case Quelle::Einzelbyte:
      for (size_t i = 0; i < n; ++i) ziel[k++] = FCp.tabelle[p[i]];
      break;
    default:
      if (!FUtf8.Dekodiere(p, n, [&](char16_t c) { ziel[k++] = c; }))
        throw ELadefehler(LadefehlerText());
      break;
  }
  ab->Hinzu(k);
}

void Pruefer::Weitergeben() { FZustand->aus.Weitergeben(); }

void Pruefer::Abschliessen() {
  if (FKopf) ModusFestlegen();
  if (FQuelle == Quelle::Utf8Streng || (!FByteweise && FQuelle == Quelle::Utf8Tolerant)) {
    Text rest;
    if (!FUtf8.Abschliessen([&](char16_t c) { rest += c; })) throw ELadefehler(LadefehlerText());
    if (!FByteweise && !rest.empty()) {
      auto* ab = static_cast<Abtaster16*>(FAbtaster.get());
      size_t platz;
      char16_t* ziel = ab->Platz(platz);
      std::memcpy(ziel, rest.data(), rest.size() * sizeof(char16_t));
      ab->Hinzu(rest.size());
    }
  }
  if ((FQuelle == Quelle::Utf16LE || FQuelle == Quelle::Utf16BE) && FGesamt == 3)
    throw ELadefehler(LadefehlerText());  // a mark followed by a single byte
  FAbtaster->Abschliessen();
  FAbgeschlossen = true;
  Ausgabe& aus = FZustand->aus;
  if (FAbtaster->offen) {
    Text t = Formatiere(u"\"%s\" am Ende gefunden ohne abschließendes \"%s\"!\r\n",
                        {Text(1, FAuf), Text(1, FZu)});
    std::string s;
    FLog.Anhaengen(t.data(), t.size(), s);
    aus.Anhaengen(s);
  }
  aus.Abgeben();
}

}  // namespace zk
