// The rules of UTF-8 byte sequences, one byte at a time: the ranges of a
// lead byte and the byte after it, a sequence read by the rule of maximal
// subparts, and the strict check built on them. The decoder (ZkKodierung.h)
// and the block methods (src/Blockverfahren/, for short inputs and as the
// plain method) both use these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zk {

// A check of n bytes for well-formed UTF-8 as a whole: no invalid sequence
// and none cut off at the end.
using Utf8PruefFn = bool (*)(const uint8_t* p, size_t n);

// The strict check byte by byte (ZkUtf8.cpp), eight ASCII bytes at a time.
bool IstUtf8Skalar(const uint8_t* p, size_t n);

// True when none of the 8 bytes at p has its high bit set.
inline bool AchtAscii(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return (w & 0x8080808080808080ull) == 0;
}

namespace detail {
// Range of the second byte allowed after a lead byte; 0 when the byte is no
// lead byte. Sets the sequence length.
inline bool Folgebereich(uint8_t lead, size_t& laenge, uint8_t& lo, uint8_t& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) { laenge = 2; return true; }
  if (lead >= 0xE0 && lead <= 0xEF) {
    laenge = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    return true;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    laenge = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    return true;
  }
  return false;
}

// Examines the sequence at p (n bytes available, `ende` true when no more
// bytes follow). Returns the number of bytes consumed and the code point, or
// 0 when the sequence is cut off by the end of the available bytes and more
// may follow. *ungueltig is set when the consumed bytes are a maximal
// subpart (decoded as U+FFFD).
inline size_t Folge(const uint8_t* p, size_t n, bool ende, char32_t* cp, bool* ungueltig) {
  uint8_t b = p[0];
  *ungueltig = false;
  if (b < 0x80) { *cp = b; return 1; }
  size_t laenge;
  uint8_t lo, hi;
  if (!Folgebereich(b, laenge, lo, hi)) { *ungueltig = true; *cp = 0xFFFD; return 1; }
  char32_t wert = b & (laenge == 2 ? 0x1F : laenge == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < laenge; ++k) {
    if (k >= n) {
      if (!ende) return 0;
      *ungueltig = true;
      *cp = 0xFFFD;
      return k;
    }
    uint8_t f = p[k];
    uint8_t l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (f < l || f > h) { *ungueltig = true; *cp = 0xFFFD; return k; }
    wert = (wert << 6) | (f & 0x3F);
  }
  *cp = wert;
  return laenge;
}
}  // namespace detail

}  // namespace zk
