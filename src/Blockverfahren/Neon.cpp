// The block method with NEON (every aarch64 processor has it): four
// registers of 16 bytes per block. A mask of 64 bytes is gathered from the
// compare results by keeping one bit per byte (bit k of byte k mod 8) and
// adding neighbouring bytes pairwise three times. The parity prefix by
// shifts: PMULL, the carry-less multiplication, is an extension that not
// every processor has. The strict UTF-8 check by the table method 16 bytes
// at a time (Utf8Tabellen.h), TBL as the shuffle.
#include <arm_neon.h>

#include <cstring>

#include "Bits.h"
#include "Blockverfahren.h"
#include "Kern.h"
#include "Utf8Tabellen.h"

#if !defined(__AARCH64EL__)
#error "the masks assume the lanes of a little-endian aarch64"
#endif

namespace zk {

namespace {

bool Immer() { return true; }

// Bit k of the result is the top bit of byte k of g0..g3 (bytes 0..63),
// for compare results (every byte 0x00 or 0xFF).
inline uint64_t Maske(uint8x16_t g0, uint8x16_t g1, uint8x16_t g2, uint8x16_t g3) {
  static const uint8_t kBit[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bit = vld1q_u8(kBit);
  const uint8x16_t s0 = vpaddq_u8(vandq_u8(g0, bit), vandq_u8(g1, bit));
  const uint8x16_t s1 = vpaddq_u8(vandq_u8(g2, bit), vandq_u8(g3, bit));
  const uint8x16_t s = vpaddq_u8(s0, s1);
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(s, s)), 0);
}

// Any byte of g is not zero.
inline bool Irgendeins(uint8x16_t g) {
  // Four bits per byte, the 16 bytes in one 64-bit number.
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(g), 4)), 0) != 0;
}

// The compare results of 16-bit units, two registers narrowed into one of
// bytes (the low byte of each unit).
inline uint8x16_t Schmal(uint16x8_t g0, uint16x8_t g1) {
  return vuzp1q_u8(vreinterpretq_u8_u16(g0), vreinterpretq_u8_u16(g1));
}

struct NeonMasken8 : OhneClmul {
  uint8x16_t a, z;
  NeonMasken8(uint8_t a_, uint8_t z_) : a(vdupq_n_u8(a_)), z(vdupq_n_u8(z_)) {}
  Masken operator()(const uint8_t* p) const {
    const uint8x16x4_t x = vld1q_u8_x4(p);
    const uint8x16_t lf = vdupq_n_u8(0x0A), cr = vdupq_n_u8(0x0D);
    uint8x16_t a_[4], z_[4], c_[4], n_[4];
    for (int k = 0; k < 4; ++k) {
      a_[k] = vceqq_u8(x.val[k], a);
      z_[k] = vceqq_u8(x.val[k], z);
      c_[k] = vceqq_u8(x.val[k], cr);
      n_[k] = vceqzq_u8(x.val[k]);
    }
    Masken m{0, 0,
             Maske(vceqq_u8(x.val[0], lf), vceqq_u8(x.val[1], lf), vceqq_u8(x.val[2], lf),
                   vceqq_u8(x.val[3], lf)),
             0, 0};
    const uint8x16_t paar = vorrq_u8(vorrq_u8(vorrq_u8(a_[0], a_[1]), vorrq_u8(a_[2], a_[3])),
                                     vorrq_u8(vorrq_u8(z_[0], z_[1]), vorrq_u8(z_[2], z_[3])));
    if (Irgendeins(paar)) {
      m.auf = Maske(a_[0], a_[1], a_[2], a_[3]);
      m.zu = Maske(z_[0], z_[1], z_[2], z_[3]);
    }
    const uint8x16_t sonder = vorrq_u8(vorrq_u8(vorrq_u8(c_[0], c_[1]), vorrq_u8(c_[2], c_[3])),
                                       vorrq_u8(vorrq_u8(n_[0], n_[1]), vorrq_u8(n_[2], n_[3])));
    if (Irgendeins(sonder)) {
      m.cr = Maske(c_[0], c_[1], c_[2], c_[3]);
      m.nul = Maske(n_[0], n_[1], n_[2], n_[3]);
    }
    return m;
  }
};

struct NeonMasken16 : OhneClmul {
  uint16x8_t a, z;
  NeonMasken16(char16_t a_, char16_t z_) : a(vdupq_n_u16(a_)), z(vdupq_n_u16(z_)) {}
  // 32 units: bits 0..31.
  static uint64_t Vergleich(const uint16x8x4_t& x, uint16x8_t v) {
    const uint8x16_t g0 = Schmal(vceqq_u16(x.val[0], v), vceqq_u16(x.val[1], v));
    const uint8x16_t g1 = Schmal(vceqq_u16(x.val[2], v), vceqq_u16(x.val[3], v));
    return Maske(g0, g1, vdupq_n_u8(0), vdupq_n_u8(0));
  }
  Masken operator()(const char16_t* p) const {
    const uint16x8x4_t x = vld1q_u16_x4(reinterpret_cast<const uint16_t*>(p));
    return Masken{Vergleich(x, a), Vergleich(x, z), Vergleich(x, vdupq_n_u16(0x0A)),
                  Vergleich(x, vdupq_n_u16(0x0D)), Vergleich(x, vdupq_n_u16(0))};
  }
};

__attribute__((flatten)) void LaufNeon(const uint8_t* b, size_t e, uint8_t a, uint8_t z, bool h,
                                       Laufstand& s) {
  Lauf<uint8_t, NeonMasken8>(b, e, a, z, h, s);
}
__attribute__((flatten)) void LaufNeon(const char16_t* b, size_t e, char16_t a, char16_t z,
                                       bool h, Laufstand& s) {
  Lauf<char16_t, NeonMasken16>(b, e, a, z, h, s);
}
__attribute__((flatten)) Endenzahl EndenNeon(const uint8_t* u, size_t m) {
  return EndenKern<uint8_t, NeonMasken8>(u, m);
}
__attribute__((flatten)) Endenzahl EndenNeon(const char16_t* u, size_t m) {
  return EndenKern<char16_t, NeonMasken16>(u, m);
}

Leerstellen LeerNeon(const uint8_t* p) {
  const uint8x16x4_t x = vld1q_u8_x4(p);
  const uint8x16_t blank = vdupq_n_u8(0x20);
  uint8x16_t b[4], h[4];
  for (int k = 0; k < 4; ++k) {
    b[k] = vceqq_u8(x.val[k], blank);
    h[k] = vreinterpretq_u8_s8(vshrq_n_s8(vreinterpretq_s8_u8(x.val[k]), 7));  // 0xFF from 0x80
  }
  return Leerstellen{Maske(b[0], b[1], b[2], b[3]), Maske(h[0], h[1], h[2], h[3])};
}

Leerstellen LeerNeon(const char16_t* p) {
  const uint16_t* q = reinterpret_cast<const uint16_t*>(p);
  const uint16x8_t blank = vdupq_n_u16(0x20), ascii = vdupq_n_u16(0x7F);
  uint8x16_t b[4], h[4];
  for (int k = 0; k < 4; ++k) {
    const uint16x8_t x0 = vld1q_u16(q + 16 * k), x1 = vld1q_u16(q + 16 * k + 8);
    b[k] = Schmal(vceqq_u16(x0, blank), vceqq_u16(x1, blank));
    h[k] = Schmal(vcgtq_u16(x0, ascii), vcgtq_u16(x1, ascii));
  }
  return Leerstellen{Maske(b[0], b[1], b[2], b[3]), Maske(h[0], h[1], h[2], h[3])};
}

// The UTF-8 check, 16 bytes at a time.
struct Utf8Neon {
  uint8x16_t hoch1, tief1, hoch2, grenze, e0, f0;
  Utf8Neon() {
    using namespace utf8tabellen;
    hoch1 = vld1q_u8(kHoch1);
    tief1 = vld1q_u8(kTief1);
    hoch2 = vld1q_u8(kHoch2);
    uint8_t g[16];
    std::memset(g, 0xFF, sizeof g);
    std::memcpy(g + 13, kGrenze3, 3);
    grenze = vld1q_u8(g);
    e0 = vdupq_n_u8(kE0);
    f0 = vdupq_n_u8(kF0);
  }
  // The faults of the 16 bytes x, whose predecessor was `vorher`.
  uint8x16_t Fehler(uint8x16_t x, uint8x16_t vorher) const {
    const uint8x16_t v1 = vextq_u8(vorher, x, 15), v2 = vextq_u8(vorher, x, 14),
                     v3 = vextq_u8(vorher, x, 13);
    const uint8x16_t b1h = vqtbl1q_u8(hoch1, vshrq_n_u8(v1, 4));
    const uint8x16_t b1t = vqtbl1q_u8(tief1, vandq_u8(v1, vdupq_n_u8(0x0F)));
    const uint8x16_t b2h = vqtbl1q_u8(hoch2, vshrq_n_u8(x, 4));
    const uint8x16_t paar = vandq_u8(vandq_u8(b1h, b1t), b2h);
    // Third and fourth bytes of a sequence: two back an E_ or F_, three back an F_.
    const uint8x16_t muss =
        vandq_u8(vorrq_u8(vqsubq_u8(v2, e0), vqsubq_u8(v3, f0)), vdupq_n_u8(0x80));
    return veorq_u8(muss, paar);
  }
};

bool Utf8Bloecke(const uint8_t* p, size_t n) {
  const Utf8Neon t;
  uint8x16_t fehler = vdupq_n_u8(0), vorher = vdupq_n_u8(0), offen = vdupq_n_u8(0);
  uint8_t rest[64];
  // 64 bytes at a time; the ASCII test for the four registers at once.
  for (size_t i = 0; i < n; i += 64) {
    uint8x16x4_t x;
    if (i + 64 <= n) {
      x = vld1q_u8_x4(p + i);
    } else {
      std::memset(rest, 0, sizeof rest);
      std::memcpy(rest, p + i, n - i);
      x = vld1q_u8_x4(rest);
    }
    const uint8x16_t alle = vorrq_u8(vorrq_u8(x.val[0], x.val[1]), vorrq_u8(x.val[2], x.val[3]));
    if (vmaxvq_u8(alle) < 0x80) {
      fehler = vorrq_u8(fehler, offen);
      offen = vdupq_n_u8(0);
      vorher = x.val[3];
      continue;
    }
    fehler = vorrq_u8(fehler, t.Fehler(x.val[0], vorher));
    fehler = vorrq_u8(fehler, t.Fehler(x.val[1], x.val[0]));
    fehler = vorrq_u8(fehler, t.Fehler(x.val[2], x.val[1]));
    fehler = vorrq_u8(fehler, t.Fehler(x.val[3], x.val[2]));
    offen = vqsubq_u8(x.val[3], t.grenze);
    vorher = x.val[3];
  }
  fehler = vorrq_u8(fehler, offen);
  return vmaxvq_u8(fehler) == 0;
}

bool IstUtf8Neon(const uint8_t* p, size_t n) {
  return n >= 64 ? Utf8Bloecke(p, n) : IstUtf8Skalar(p, n);
}

}  // namespace

extern const Verfahrenstabelle kNeon = {
    Verfahren::Neon,
    &Immer,
    {static_cast<LaufFn<uint8_t>>(&LaufNeon), static_cast<LeerFn<uint8_t>>(&LeerNeon),
     static_cast<EndenFn<uint8_t>>(&EndenNeon), &BildSkalar<uint8_t>, &AnfangSkalar<uint8_t>,
     &SatzSkalar<uint8_t>, &EinzelnSkalar<uint8_t>},
    {static_cast<LaufFn<char16_t>>(&LaufNeon), static_cast<LeerFn<char16_t>>(&LeerNeon),
     static_cast<EndenFn<char16_t>>(&EndenNeon), &BildSkalar<char16_t>, &AnfangSkalar<char16_t>,
     &SatzSkalar<char16_t>, &EinzelnSkalar<char16_t>},
    &IstUtf8Neon};

}  // namespace zk
