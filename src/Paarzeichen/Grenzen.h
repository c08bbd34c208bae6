// The limits of the check: how much it takes at a time, how a long line is
// followed and how much of it is kept. The program runs with the usual
// values (Grenzen{}); the tests and the fuzz targets pass tiny ones
// (grenzen::kKlein) as well, so that short inputs reach the buffer
// management and the ways of lines of hundreds of MB.
#pragma once

#include <algorithm>
#include <cstddef>

namespace zk {

struct Grenzen {
  // The bytes fed to a Pruefer at a time at most (a Happen): the size of the
  // pieces its caller should read.
  size_t happen = 1 << 20;
  // A line with more findings waiting for their excerpts than `viele` is
  // followed as it is scanned, every `schritt` units.
  size_t viele = 16 << 10;
  size_t schritt = 64 << 10;
  // The bytes of a long line kept at most when the file can be read again.
  size_t kappe = 8 << 20;
  // The findings of a long line waiting for their excerpts one by one at
  // most; beyond, those with the same excerpt are found again in the file.
  size_t warten = 64 << 10;

  // The same limits with Happen of at most h bytes.
  Grenzen HappenBis(size_t h) const {
    Grenzen g = *this;
    g.happen = std::min(happen, h);
    return g;
  }
};

namespace grenzen {

// Tiny limits: a Happen of 64 bytes, a line followed beyond 3 findings
// waiting every 16 units, 256 bytes of it kept, 4 findings waiting one by
// one.
constexpr Grenzen kKlein{64, 3, 16, 256, 4};

// The bytes after those given to Pruefer::UebernehmenVorort that must be
// readable: the scan in place reads up to this far beyond its units.
constexpr size_t kVorortRand = 128;

}  // namespace grenzen
}  // namespace zk
