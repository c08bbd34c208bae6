// Bits of a 64-bit mask: bit i of a block's mask stands for unit i.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zk {

// The bits set (one instruction where the processor has it).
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

}  // namespace zk
