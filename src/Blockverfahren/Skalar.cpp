// The block method for every processor: a unit at a time, and for the
// blanks of bytes eight at a time in a general register. No target region:
// it is compiled for the processor the build aims at.
#include <algorithm>
#include <cstring>

#include "../ZkUtils/ZkUtf8.h"
#include "Bits.h"
#include "Blockverfahren.h"
#include "Kern.h"

namespace zk {

namespace {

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

template <class E>
void LaufSkalar(const E* b, size_t ende, E a, E z, bool h, Laufstand& s) {
  Lauf<E, SkalarMasken<E>>(b, ende, a, z, h, s);
}

// The line ends counted in blocks whose counts fit a unit, in one pass
// that the compiler turns into vector code where the processor has it.
template <class E>
Endenzahl EndenSkalar(const E* u, size_t m) {
  constexpr size_t kBlock = sizeof(E) == 1 ? 255 : 65535;
  Endenzahl z;
  for (size_t j = 0; j < m; j += kBlock) {
    const size_t bis = std::min(m, j + kBlock);
    E lf = 0, cr = 0, crlf = 0, null = 0;
    for (size_t k = j; k < bis; ++k) {
      const E c = u[k], d = u[k + 1];
      const E istCr = static_cast<E>(c == kCR);
      lf = static_cast<E>(lf + static_cast<E>(c == kLF));
      cr = static_cast<E>(cr + istCr);
      crlf = static_cast<E>(crlf + (istCr & static_cast<E>(d == kLF)));
      null = static_cast<E>(null | static_cast<E>(c == 0));
    }
    z.lf += lf;
    z.cr += cr;
    z.crlf += crlf;
    z.nul = z.nul || null != 0;
  }
  return z;
}

// Bytes: U+0000 and CR looked for by the C library first (they are rare),
// so that the count is of LF alone.
Endenzahl EndenSkalarBytes(const uint8_t* u, size_t m) {
  if (std::memchr(u, kCR, m)) return EndenSkalar(u, m);
  Endenzahl z;
  z.nul = std::memchr(u, 0, m) != nullptr;
  for (size_t j = 0; j < m; j += 255) {
    const size_t bis = std::min(m, j + 255);
    uint8_t lf = 0;
    for (size_t k = j; k < bis; ++k) lf = static_cast<uint8_t>(lf + (u[k] == kLF ? 1 : 0));
    z.lf += lf;
  }
  return z;
}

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

bool Immer() { return true; }

}  // namespace
}  // namespace zk

#define PZ_ZAEHLUNG_MEMCHR
#include "Stueckzaehlung.h"
#undef PZ_ZAEHLUNG_MEMCHR

namespace zk {

template <class E>
Stueckbild BildSkalar(const E* u, size_t n, int32_t vorher, uint64_t ab, unsigned breite, E auf,
                      E zu) {
  return zaehlung::BildenIn(u, n, vorher, ab, breite, auf, zu);
}
template Stueckbild BildSkalar<uint8_t>(const uint8_t*, size_t, int32_t, uint64_t, unsigned,
                                        uint8_t, uint8_t);
template Stueckbild BildSkalar<char16_t>(const char16_t*, size_t, int32_t, uint64_t, unsigned,
                                         char16_t, char16_t);

template <class E>
size_t AnfangSkalar(const E* u, size_t n, int32_t vorher) {
  return zaehlung::ErsterZeilenanfang(u, n, vorher);
}
template size_t AnfangSkalar<uint8_t>(const uint8_t*, size_t, int32_t);
template size_t AnfangSkalar<char16_t>(const char16_t*, size_t, int32_t);

template <class E>
void SatzSkalar(const E* p, size_t bloecke, const E* gesucht, size_t anzahl, uint64_t* masken) {
  for (size_t b = 0; b < bloecke; ++b, p += 64) {
    uint64_t m = 0;
    for (size_t j = 0; j < 64; ++j) {
      bool treffer = false;
      for (size_t k = 0; k < anzahl; ++k) treffer = treffer || p[j] == gesucht[k];
      m |= static_cast<uint64_t>(treffer) << j;
    }
    masken[b] = m;
  }
}
template void SatzSkalar<uint8_t>(const uint8_t*, size_t, const uint8_t*, size_t, uint64_t*);

template <class E>
void EinzelnSkalar(const E* p, const E* gesucht, size_t anzahl, uint64_t* masken) {
  for (size_t k = 0; k < anzahl; ++k) {
    uint64_t m = 0;
    for (size_t j = 0; j < 64; ++j) m |= static_cast<uint64_t>(p[j] == gesucht[k]) << j;
    masken[k] = m;
  }
}
template void EinzelnSkalar<uint8_t>(const uint8_t*, const uint8_t*, size_t, uint64_t*);
template void EinzelnSkalar<char16_t>(const char16_t*, const char16_t*, size_t, uint64_t*);
template void SatzSkalar<char16_t>(const char16_t*, size_t, const char16_t*, size_t, uint64_t*);

extern const Verfahrenstabelle kSkalar = {
    Verfahren::Skalar,
    &Immer,
    {&LaufSkalar<uint8_t>, &LeerSkalar, &EndenSkalarBytes, &BildSkalar<uint8_t>,
     &AnfangSkalar<uint8_t>, &SatzSkalar<uint8_t>, &EinzelnSkalar<uint8_t>},
    {&LaufSkalar<char16_t>, &LeerSkalar, &EndenSkalar<char16_t>, &BildSkalar<char16_t>,
     &AnfangSkalar<char16_t>, &SatzSkalar<char16_t>, &EinzelnSkalar<char16_t>},
    &IstUtf8Skalar};

}  // namespace zk
