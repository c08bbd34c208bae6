// The picture of a piece of the text, for the check in pieces
// (Stueckpruefung): its line starts, its first one and what its pair
// characters do to the state. Made by the block method in use
// (Verfahrenstabelle, Stueckzaehlung.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zk {

// What the pair characters of a stretch of text do to the state: the state
// after it, for a pair closed and for a pair open before it.
struct Paarwirkung {
  bool nachZu = false, nachAuf = true;  // none: the state stays
  bool operator()(bool offen) const { return offen ? nachAuf : nachZu; }
  // This stretch, then `danach`.
  Paarwirkung Dann(const Paarwirkung& danach) const {
    return Paarwirkung{danach(nachZu), danach(nachAuf)};
  }
};

// What a piece of the text tells of itself. Places are bytes of the file.
struct Stueckbild {
  static constexpr uint64_t kKein = ~uint64_t{0};
  uint64_t zeilenanfaenge = 0;  // line starts in the piece, up to its first U+0000
  uint64_t erster = kKein;      // the first line start, also after a U+0000
  uint64_t null = kKein;        // the first U+0000
  Paarwirkung kopf;             // the pair characters before the first line start
  Paarwirkung ganz;             // all of the piece's, up to its first U+0000
};

// The picture of the n units u of a piece whose unit 0 stands at byte `ab`,
// `breite` bytes each; `vorher`: the unit before the piece, or -1 at the
// start of the text (Stueckzaehlung.h).
template <class E>
using BildFn = Stueckbild (*)(const E* u, size_t n, int32_t vorher, uint64_t ab,
                              unsigned breite, E auf, E zu);
// The first index in [0, n) of u that is a line start, or n; `vorher` as
// for BildFn.
template <class E>
using AnfangFn = size_t (*)(const E* u, size_t n, int32_t vorher);

}  // namespace zk
