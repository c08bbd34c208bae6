// The block method with SSE2: four registers of 16 bytes per block. The
// strict UTF-8 check is the scalar one.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "Bits.h"
#include "Blockverfahren.h"
#include "Kern.h"
#include "Ziel.h"

namespace zk {

namespace {

// Stands before the target region, so asking for SSE2 does not itself need a processor that has
// it.
bool Sse2Verfuegbar() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse2");
}

}  // namespace
}  // namespace zk

PZ_ZIEL_ANFANG("sse2")

namespace zk {
namespace {

// The two characters are spread over all 16 lanes once, in the constructor, and serve every block
// of a run. EndenKern builds this with zeros for both; it then reads only lf, cr and nul, so the
// pair masks do not matter there.
struct Sse2Masken8 : OhneClmul {
  __m128i a, z;
  Sse2Masken8(uint8_t a_, uint8_t z_)
      : a(_mm_set1_epi8(static_cast<char>(a_))), z(_mm_set1_epi8(static_cast<char>(z_))) {}
  // Byte k of register r becomes bit 16 * r + k, so bit order is text order: a hit in byte 3 of
  // g[2] gives bit 35. Each movemask fills 16 bits at most, so the four parts never overlap.
  static uint64_t Maske(const __m128i* g) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[0]))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[1]))) << 16 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[2]))) << 32 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g[3]))) << 48;
  }
  static uint64_t Vergleich(const __m128i* x, __m128i v) {
    __m128i g[4];
    for (int k = 0; k < 4; ++k) g[k] = _mm_cmpeq_epi8(x[k], v);
    return Maske(g);
  }
  Masken operator()(const uint8_t* p) const {
    __m128i x[4];
    for (int k = 0; k < 4; ++k) x[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i cr = _mm_set1_epi8(0x0D), null = _mm_setzero_si128();
    __m128i paar = _mm_setzero_si128(), sonder = _mm_setzero_si128();
    // The hits of all four registers are folded together first, so that one test decides whether
    // the separate masks are worth building. Where it finds nothing, the zeros set in m are
    // already the right masks.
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
  Sse2Masken16(char16_t a_, char16_t z_)
      : a(_mm_set1_epi16(static_cast<short>(a_))), z(_mm_set1_epi16(static_cast<short>(z_))) {}
  static uint64_t Vergleich(const __m128i* x, __m128i v) {
    // The signed pack keeps compare results intact: 0xFFFF is -1 and becomes 0xFF, 0 stays 0. The
    // unsigned pack would turn -1 into 0 and lose every hit. Units 0..15 land in g0 and 16..31 in
    // g1; bits 32..63 stay zero, as LaufKern expects with its 32 units per block.
    const __m128i g0 = _mm_packs_epi16(_mm_cmpeq_epi16(x[0], v), _mm_cmpeq_epi16(x[1], v));
    const __m128i g1 = _mm_packs_epi16(_mm_cmpeq_epi16(x[2], v), _mm_cmpeq_epi16(x[3], v));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g0))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(g1))) << 16;
  }
  Masken operator()(const char16_t* p) const {
    __m128i x[4];
    for (int k = 0; k < 4; ++k) x[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k));
    return Masken{Vergleich(x, a), Vergleich(x, z), Vergleich(x, _mm_set1_epi16(0x0A)),
                  Vergleich(x, _mm_set1_epi16(0x0D)), Vergleich(x, _mm_setzero_si128())};
  }
};

__attribute__((flatten)) void LaufSse2(const uint8_t* b, size_t e, uint8_t a, uint8_t z, bool h,
                                       Laufstand& s) {
  Lauf<uint8_t, Sse2Masken8>(b, e, a, z, h, s);
}
__attribute__((flatten)) void LaufSse2(const char16_t* b, size_t e, char16_t a, char16_t z,
                                       bool h, Laufstand& s) {
  Lauf<char16_t, Sse2Masken16>(b, e, a, z, h, s);
}
// u[m] must be readable: a CR as the last unit is compared with the unit after it to tell CR LF
// from a lone CR.
__attribute__((flatten)) Endenzahl EndenSse2(const uint8_t* u, size_t m) {
  return EndenKern<uint8_t, Sse2Masken8>(u, m);
}
__attribute__((flatten)) Endenzahl EndenSse2(const char16_t* u, size_t m) {
  return EndenKern<char16_t, Sse2Masken16>(u, m);
}

Leerstellen LeerSse2(const uint8_t* p) {
  const __m128i blank = _mm_set1_epi8(0x20);
  Leerstellen l{0, 0};
  for (int k = 0; k < 4; ++k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    l.blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, blank))))
               << (16 * k);
    // The movemask takes the top bit of each byte, which is set exactly from 0x80 on, so no
    // compare is needed.
    l.hoch |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(x))) << (16 * k);
  }
  return l;
}

// Covers 64 units here too, thus 128 bytes: each round takes two registers and yields 16 bits of
// both masks.
Leerstellen LeerSse2(const char16_t* p) {
  const __m128i blank = _mm_set1_epi16(0x20), ascii = _mm_set1_epi16(0x7F);
  Leerstellen l{0, 0};
  for (int k = 0; k < 4; ++k) {
    const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 8));
    const __m128i b = _mm_packs_epi16(_mm_cmpeq_epi16(x0, blank), _mm_cmpeq_epi16(x1, blank));
    // Units above 0x7F: their bits beyond the lowest seven are not all zero.
    const __m128i a0 = _mm_cmpeq_epi16(_mm_andnot_si128(ascii, x0), _mm_setzero_si128());
    const __m128i a1 = _mm_cmpeq_epi16(_mm_andnot_si128(ascii, x1), _mm_setzero_si128());
    // The compare marks the units up to 0x7F, so the bits are flipped, within the low 16 only. For
    // 0x00E4 the andnot leaves 0x80, the compare gives 0 and the flip 1; for 0x0041 it leaves 0,
    // giving 1 and then 0. A signed greater-than would miss units from 0x8000 on, which count as
    // negative.
    const uint32_t h = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a0, a1))) ^ 0xFFFF;
    l.blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(b))) << (16 * k);
    l.hoch |= static_cast<uint64_t>(h) << (16 * k);
  }
  return l;
}

}  // namespace
}  // namespace zk

#ifdef PZ_BILD_IN_ZIELEN
#include "Stueckzaehlung.h"
#endif

namespace zk {
namespace {

// The units of a set of pairs: each 16 bytes compared with each unit looked
// for, the results put together by their masks.
template <class E>
void SatzSse2(const E* p, size_t bloecke, const E* gesucht, size_t anzahl, uint64_t* masken) {
  // Room for kSatzeinheiten units: anzahl must not be larger. With anzahl 0 every mask comes out
  // zero.
  __m128i g[kSatzeinheiten];
  for (size_t k = 0; k < anzahl; ++k)
    g[k] = sizeof(E) == 1 ? _mm_set1_epi8(static_cast<char>(gesucht[k]))
                          : _mm_set1_epi16(static_cast<short>(gesucht[k]));
  constexpr size_t kJe = 16 / sizeof(E);
  // A block is 64 units for both widths, not 64 bytes as in the scan, so that each block fills one
  // mask; p advances by 128 bytes for char16_t.
  for (size_t b = 0; b < bloecke; ++b, p += 64) {
    // Bytes use four of these registers, 16-bit units all eight.
    __m128i t[8];
    const size_t teile = 64 / kJe;
    for (size_t h = 0; h < teile; ++h) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + h * kJe));
      __m128i treffer = _mm_setzero_si128();
      for (size_t k = 0; k < anzahl; ++k)
        treffer = _mm_or_si128(treffer, sizeof(E) == 1 ? _mm_cmpeq_epi8(v, g[k]) : _mm_cmpeq_epi16(v, g[k]));
      t[h] = treffer;
    }
    uint64_t m = 0;
    if (sizeof(E) == 1) {
      for (size_t h = 0; h < 4; ++h)
        m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(t[h]))) << (16 * h);
    } else {
      // Two registers of eight units pack into 16 bytes, so each round again gives 16 bits, in the
      // order of the units.
      for (size_t h = 0; h < 4; ++h)
        m |= static_cast<uint64_t>(static_cast<uint32_t>(
                 _mm_movemask_epi8(_mm_packs_epi16(t[2 * h], t[2 * h + 1]))))
             << (16 * h);
    }
    masken[b] = m;
  }
}

// Each unit looked for apart: its mask of the 64 units.
template <class E>
void EinzelnSse2(const E* p, const E* gesucht, size_t anzahl, uint64_t* masken) {
  constexpr size_t kJe = 16 / sizeof(E);
  // The 64 units are loaded once and compared anew for each unit looked for.
  __m128i v[8];
  for (size_t h = 0; h < 64 / kJe; ++h)
    v[h] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + h * kJe));
  for (size_t k = 0; k < anzahl; ++k) {
    const __m128i g = sizeof(E) == 1 ? _mm_set1_epi8(static_cast<char>(gesucht[k]))
                                     : _mm_set1_epi16(static_cast<short>(gesucht[k]));
    uint64_t m = 0;
    for (size_t h = 0; h < 4; ++h) {
      const __m128i t = sizeof(E) == 1 ? _mm_cmpeq_epi8(v[h], g)
                                       : _mm_packs_epi16(_mm_cmpeq_epi16(v[2 * h], g),
                                                         _mm_cmpeq_epi16(v[2 * h + 1], g));
      m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(t))) << (16 * h);
    }
    // One mask per unit looked for, so masken needs anzahl entries; SatzSse2 writes one per block
    // instead.
    masken[k] = m;
  }
}

}  // namespace
}  // namespace zk

PZ_ZIEL_ENDE

namespace zk {

// A const at namespace scope is local to its file unless declared extern. The casts pick the
// overload for each unit type; the search for the first line start and the UTF-8 check are shared
// with the scalar method.
extern const Verfahrenstabelle kSse2 = {
    Verfahren::Sse2,
    &Sse2Verfuegbar,
    {static_cast<LaufFn<uint8_t>>(&LaufSse2), static_cast<LeerFn<uint8_t>>(&LeerSse2),
     static_cast<EndenFn<uint8_t>>(&EndenSse2), PZ_BILD(uint8_t), &AnfangSkalar<uint8_t>,
     static_cast<SatzFn<uint8_t>>(&SatzSse2<uint8_t>),
     static_cast<EinzelnFn<uint8_t>>(&EinzelnSse2<uint8_t>)},
    {static_cast<LaufFn<char16_t>>(&LaufSse2), static_cast<LeerFn<char16_t>>(&LeerSse2),
     static_cast<EndenFn<char16_t>>(&EndenSse2), PZ_BILD(char16_t), &AnfangSkalar<char16_t>,
     static_cast<SatzFn<char16_t>>(&SatzSse2<char16_t>),
     static_cast<EinzelnFn<char16_t>>(&EinzelnSse2<char16_t>)},
    &IstUtf8Skalar};

}  // namespace zk
