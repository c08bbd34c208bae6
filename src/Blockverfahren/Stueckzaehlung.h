// The picture of a piece (Bilden, Stueckpruefung.h) and what it takes: the
// line ends counted by the block method in use, and counts and searches of
// units in loops the compiler turns into vector code.
//
// Included by the files of the block methods, its functions in the file's
// own namespace zaehlung: by Skalar.cpp for the processor the program is
// built for and, where that has no vector unit of its own (32-bit x86), by
// Sse2.cpp, Avx2.cpp and Avx512.cpp inside their target regions, so that the
// method in use counts with its instruction set. The headers it needs come
// before (<algorithm>, <cstring>, Blockverfahren.h). With PZ_ZAEHLUNG_MEMCHR
// the bytes are searched by the C library.
#pragma once

namespace zk {
namespace {
namespace zaehlung {

// How many of the units [0, n) are w; counted in blocks whose count fits a
// unit, which the compiler turns into vector code.
template <class E>
size_t Zaehle(const E* u, size_t n, E w) {
  constexpr size_t kBlock = sizeof(E) == 1 ? 255 : 65535;
  size_t anzahl = 0;
  for (size_t j = 0; j < n; j += kBlock) {
    const size_t bis = std::min(n, j + kBlock);
    E im = 0;
    for (size_t k = j; k < bis; ++k) im = static_cast<E>(im + (u[k] == w ? 1 : 0));
    anzahl += im;
  }
  return anzahl;
}

// The first index in [0, n) of a or b, or n.
template <class E>
size_t Erstes(const E* u, size_t n, E a, E b) {
  constexpr size_t kBlock = 64;
  size_t j = 0;
  for (; j + kBlock <= n; j += kBlock) {
    E da = 0;
    for (size_t k = j; k < j + kBlock; ++k)
      da = static_cast<E>(da | static_cast<E>(u[k] == a) | static_cast<E>(u[k] == b));
    if (da) break;
  }
  for (; j < n; ++j)
    if (u[j] == a || u[j] == b) return j;
  return n;
}
#ifdef PZ_ZAEHLUNG_MEMCHR
template <>
size_t Erstes<uint8_t>(const uint8_t* u, size_t n, uint8_t a, uint8_t b) {
  const void* p = std::memchr(u, a, n);
  size_t i = p ? static_cast<size_t>(static_cast<const uint8_t*>(p) - u) : n;
  if (b != a && i > 0) {
    p = std::memchr(u, b, i);
    if (p) i = static_cast<size_t>(static_cast<const uint8_t*>(p) - u);
  }
  return i;
}
#endif

// The last index in [0, n) of a or b, or n.
template <class E>
size_t Letztes(const E* u, size_t n, E a, E b) {
  constexpr size_t kBlock = 64;
  size_t j = n;
  for (; j >= kBlock; j -= kBlock) {
    E da = 0;
    for (size_t k = j - kBlock; k < j; ++k)
      da = static_cast<E>(da | static_cast<E>(u[k] == a) | static_cast<E>(u[k] == b));
    if (da) break;
  }
  while (j-- > 0)
    if (u[j] == a || u[j] == b) return j;
  return n;
}
#if defined(PZ_ZAEHLUNG_MEMCHR) && defined(__GLIBC__)
template <>
size_t Letztes<uint8_t>(const uint8_t* u, size_t n, uint8_t a, uint8_t b) {
  const void* p = ::memrchr(u, a, n);
  size_t i = p ? static_cast<size_t>(static_cast<const uint8_t*>(p) - u) : n;
  const size_t ab = i == n ? 0 : i + 1;
  if (b != a && ab < n) {
    p = ::memrchr(u + ab, b, n - ab);
    if (p) i = static_cast<size_t>(static_cast<const uint8_t*>(p) - u);
  }
  return i;
}
#endif

// The first index j in [0, n) that is a line start, or n; `vorher` is the
// unit before u[0] (-1: none).
template <class E>
size_t ErsterZeilenanfang(const E* u, size_t n, int32_t vorher) {
  if (n == 0) return 0;
  if (vorher == kLF || (vorher == kCR && u[0] != kLF)) return 0;
  const E lf = static_cast<E>(kLF), cr = static_cast<E>(kCR);
  for (size_t k = 0; k + 1 < n;) {
    k += Erstes(u + k, n - 1 - k, lf, cr);
    if (k + 1 >= n) break;
    if (u[k] == kLF || u[k + 1] != kLF) return k + 1;
    ++k;
  }
  return n;
}

// What the pair characters among the units [0, n) do to the state.
template <class E>
Paarwirkung Wirkung(const E* u, size_t n, E auf, E zu) {
  if (auf == zu) return Zaehle(u, n, auf) % 2 == 1 ? Paarwirkung{true, false} : Paarwirkung{};
  const size_t k = Letztes(u, n, auf, zu);
  if (k == n) return Paarwirkung{};
  return u[k] == auf ? Paarwirkung{true, true} : Paarwirkung{false, false};
}

template <class E>
Stueckbild BildenIn(const E* u, size_t n, int32_t vorher, uint64_t ab, unsigned breite, E auf,
                    E zu) {
  Stueckbild b;
  if (n == 0) return b;
  // Line starts at j in [1, n) are told by the unit before and the unit
  // itself; the one at a U+0000 begins the line it ends, those after do not
  // count. Counted on all units; where a U+0000 is there, again up to it.
  const EndenFn<E> enden = Blockfunktionen().Fuer<E>().enden;
  Endenzahl z = enden(u, n - 1);
  size_t t = n;
  if (z.nul || u[n - 1] == 0) {
    t = Erstes(u, n, E{0}, E{0});
    b.null = ab + t * breite;
    if (t + 1 < n) z = enden(u, t);
  }
  // The first line start also after a U+0000: from there on the strict
  // UTF-8 check goes on.
  const size_t erster = ErsterZeilenanfang(u, n, vorher);
  if (erster < n) b.erster = ab + erster * breite;
  if (erster <= t && erster < n)
    b.zeilenanfaenge = z.lf + z.cr - z.crlf + (erster == 0 && vorher >= 0 ? 1 : 0);
  b.kopf = Wirkung(u, std::min(erster, t), auf, zu);
  b.ganz = Wirkung(u, t, auf, zu);
  return b;
}

}  // namespace zaehlung
}  // namespace
}  // namespace zk
