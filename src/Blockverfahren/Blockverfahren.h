// The block methods: how 64 bytes of the file are compared at once against
// the pair characters, the line ends and U+0000, where the blanks of a line
// are, the strict UTF-8 check, and the picture of a piece for the check in
// pieces (Stueckbild.h).
//
// One file per instruction set fills a Verfahrenstabelle: Skalar.cpp (every
// processor), Sse2.cpp, Avx2.cpp and Avx512.cpp (x86 only), Neon.cpp
// (aarch64 only). Each x86 one opens one target region (Ziel.h) around its
// masks, its run, its blank masks and its UTF-8 check (NEON needs none: every
// aarch64 processor has it); the run is the one generic kernel (Kern.h) over
// the method's mask type. Every method takes the picture of a piece of
// Skalar.cpp, but where the program is built for a processor without a
// vector unit (32-bit x86): there the x86 methods make it in their target
// regions (Stueckzaehlung.h). Wahl.cpp takes the widest method the
// processor offers (on 32-bit x86 no wider than AVX2), once; tests may
// choose another.
//
// A new method: a value of Verfahren, a file like Avx2.cpp with its table
// and its processor check, its line in the list of Wahl.cpp and its file in
// CMakeLists.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../ZkUtils/ZkUtf8.h"
#include "Stueckbild.h"

namespace zk {

constexpr char16_t kCR = 0x0D, kLF = 0x0A, kBlank = 0x20;

enum class Verfahren { Skalar, Sse2, Avx2, Avx512, Neon };

// The units of one block: bit i stands for unit i.
struct Masken {
  uint64_t auf, zu, lf, cr, nul;
};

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

// The line ends among some units: LF, CR, CR followed by LF; and whether
// a U+0000 is among them.
struct Endenzahl {
  uint64_t lf = 0, cr = 0, crlf = 0;
  bool nul = false;
};

// The blanks of 64 units of a line.
struct Leerstellen {
  uint64_t blank, hoch;  // bit i: unit i is U+0020, is U+0080 or above
};

// Scans whole blocks of [pos, ende) of b while they hold no finding and no
// U+0000 (Kern.h); with `halt` it stops before a block with a line end too.
template <class E>
using LaufFn = void (*)(const E* b, size_t ende, E auf, E zu, bool halt, Laufstand& s);
// The blanks of the 64 units at p (which are read in full).
template <class E>
using LeerFn = Leerstellen (*)(const E* p);
// The line ends among the units [0, m) of u, each CR with the unit after
// it (u[m] must be there).
template <class E>
using EndenFn = Endenzahl (*)(const E* u, size_t m);

// The check of several pairs looks for at most this many units at once:
// LF, CR, U+0000 and the two characters of each of 8 pairs.
constexpr size_t kSatzeinheiten = 19;
// The masks of `bloecke` blocks of 64 units at p: bit j of masken[b] stands
// for unit 64 b + j, set where it is one of the `anzahl` units `gesucht`
// (at most kSatzeinheiten).
template <class E>
using SatzFn = void (*)(const E* p, size_t bloecke, const E* gesucht, size_t anzahl,
                        uint64_t* masken);
// The same unit by unit, for every processor (Skalar.cpp).
template <class E>
void SatzSkalar(const E* p, size_t bloecke, const E* gesucht, size_t anzahl, uint64_t* masken);
// The mask of each of the `anzahl` units `gesucht` among the 64 units at p:
// masken[k] for gesucht[k].
template <class E>
using EinzelnFn = void (*)(const E* p, const E* gesucht, size_t anzahl, uint64_t* masken);
template <class E>
void EinzelnSkalar(const E* p, const E* gesucht, size_t anzahl, uint64_t* masken);

// The functions of a method for one type of unit: bytes of an
// ASCII-compatible file, or UTF-16 code units.
template <class E>
struct Einheitenfunktionen {
  LaufFn<E> lauf;
  LeerFn<E> leer;
  EndenFn<E> enden;
  BildFn<E> bild;      // the picture of a piece (Stueckbild.h)
  AnfangFn<E> anfang;  // its first line start
  SatzFn<E> satz;      // the units of a set of pairs (Satzklassen)
  EinzelnFn<E> einzeln;  // each of them apart
};

struct Verfahrenstabelle {
  Verfahren verfahren;
  bool (*verfuegbar)();  // the processor offers the method
  Einheitenfunktionen<uint8_t> bytes;
  Einheitenfunktionen<char16_t> utf16;
  bool (*istUtf8)(const uint8_t* p, size_t n);  // well-formed UTF-8 (IstUtf8)

  template <class E>
  const Einheitenfunktionen<E>& Fuer() const;
};

template <>
inline const Einheitenfunktionen<uint8_t>& Verfahrenstabelle::Fuer<uint8_t>() const {
  return bytes;
}
template <>
inline const Einheitenfunktionen<char16_t>& Verfahrenstabelle::Fuer<char16_t>() const {
  return utf16;
}

// The tables of the methods, each in its own file.
extern const Verfahrenstabelle kSkalar;
extern const Verfahrenstabelle kSse2, kAvx2, kAvx512;  // x86 only
extern const Verfahrenstabelle kNeon;                  // aarch64 only

// The picture of a piece and its first line start, compiled for the
// processor the program is built for, the bytes searched by the C library
// (Skalar.cpp): the entries of every method where that processor has a
// vector unit, which the compiler's loops and the library then use.
template <class E>
Stueckbild BildSkalar(const E* u, size_t n, int32_t vorher, uint64_t ab, unsigned breite, E auf,
                      E zu);
template <class E>
size_t AnfangSkalar(const E* u, size_t n, int32_t vorher);
// The picture's entry of an x86 method's table: its own, made in its target
// region (namespace zaehlung), where the processor the program is built for
// has no vector unit; else BildSkalar.
#if defined(__i386__) && !defined(__SSE2__)
#define PZ_BILD_IN_ZIELEN
#define PZ_BILD(E) &zaehlung::BildenIn<E>
#else
#define PZ_BILD(E) &BildSkalar<E>
#endif

// The strict UTF-8 check byte by byte is IstUtf8Skalar (ZkUtf8.h), also for
// the short inputs of the wider methods; the AVX2 check (Avx2.cpp), also
// AVX-512's.
bool IstUtf8Avx2(const uint8_t* p, size_t n);

// The method in use: the widest the processor offers (on 32-bit x86 no
// wider than AVX2) unless a test chose another (Wahl.cpp). A method the processor does not offer is not taken:
// then the widest offered that is narrower in the list of Wahl.cpp.
// Applies to checks created afterwards.
const Verfahrenstabelle& Blockfunktionen();
Verfahren Blockverfahren();
// True when the n bytes are well-formed UTF-8 as a whole, by the method in
// use: no invalid sequence and none cut off at the end.
bool IstUtf8(const uint8_t* p, size_t n);
void SetzeBlockverfahren(Verfahren v);
// Every method the processor offers, narrowest first.
std::vector<Verfahren> VerfuegbareVerfahren();

}  // namespace zk
