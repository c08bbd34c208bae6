// The block scan, written once over the mask type M of a method (Masken of
// 64 bytes at p: M(auf, zu)(p); and M::PraefixXor). A method's run
// instantiates it inside its target region, flattened into one function.
//
// Lines without findings cost nothing of their own: a block of 64 bytes is
// compared at once against the two characters, LF, CR and U+0000; the line
// ends are counted by their bits, and the pair characters of the block are
// correct when they alternate, opening first while no pair is open. Only a
// block with a finding or a U+0000 goes to the scan unit by unit.
#pragma once

#include "Bits.h"
#include "Blockverfahren.h"

namespace zk {

// The parity prefix by shifts, for every processor.
struct OhneClmul {
  static uint64_t PraefixXor(uint64_t x) { return PraefixXorSchiebend(x); }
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
    // The 1st, 3rd, 5th... pair character must open while none is open (and
    // close while one is); the others then close or open by themselves. Bit
    // i of PraefixXor(paar) is the parity of the pair characters up to unit
    // i, so `paar & PraefixXor(paar)` keeps exactly the 1st, 3rd, 5th...
    // For "a<b>c<" (unit 0 rightmost), none open:
    //   paar                    = 101010
    //   PraefixXor(paar)        = 100110
    //   paar & PraefixXor(paar) = 100010 == m.auf: no finding, and after
    //   three pair characters one is open.
    // For "a>b": paar = 010, PraefixXor = 110, paar & ... = 010 != m.auf = 0:
    // the block goes to the scan unit by unit.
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

// The line ends of a method: EndenFn<E> over the masks M, a block at a
// time; the units after the last whole block one by one.
template <class E, class M>
inline Endenzahl EndenKern(const E* u, size_t m) {
  constexpr size_t B = 64 / sizeof(E);
  const M maske(E{0}, E{0});
  Endenzahl z;
  uint64_t nul = 0;
  size_t pos = 0;
  for (; pos + B <= m; pos += B) {
    const Masken k = maske(u + pos);
    z.lf += Bits(k.lf);
    if (k.cr | k.nul) {
      nul |= k.nul;
      const uint64_t folgtLF =
          (k.lf >> 1) | (static_cast<uint64_t>(u[pos + B] == kLF) << (B - 1));
      z.cr += Bits(k.cr);
      z.crlf += Bits(k.cr & folgtLF);
    }
  }
  for (; pos < m; ++pos) {
    const E c = u[pos];
    z.lf += c == kLF ? 1 : 0;
    if (c == kCR) {
      ++z.cr;
      z.crlf += u[pos + 1] == kLF ? 1 : 0;
    }
    nul |= c == 0 ? 1 : 0;
  }
  z.nul = nul != 0;
  return z;
}

// The run of a method: LaufFn<E> over the masks M.
template <class E, class M>
inline void Lauf(const E* b, size_t ende, E auf, E zu, bool halt, Laufstand& s) {
  const M maske(auf, zu);
  if (auf == zu)
    LaufKern<E, M, true>(b, ende, maske, halt, s);
  else
    LaufKern<E, M, false>(b, ende, maske, halt, s);
}

}  // namespace zk
