// The limits of the check: how much it takes at a time, how a long line is
// followed and how much of it is kept. The program runs with the usual
// values (Grenzen()); the tests and the fuzz targets pass tiny ones
// (grenzen::kKlein) as well, so that short inputs reach the buffer
// management and the ways of lines of hundreds of MB. Other limits are the
// usual ones with a field changed by name (Grenzen().MitKappe(256)): they
// cannot be given by position.
#pragma once

#include <algorithm>
#include <cstddef>

namespace zk {

struct Grenzen {
  // The usual limits. (A constructor of its own, so that no brace list can
  // give the fields by position.)
  constexpr Grenzen() {}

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
  // The opening characters open in the nested check of several pairs that
  // go to the sink's store as one block (Befundsenke::NeueAblage); memory
  // keeps up to twice as many.
  size_t offene = 64 << 10;

  // The same limits with one of them set to n.
  constexpr Grenzen MitHappen(size_t n) const { return Mit(&Grenzen::happen, n); }
  constexpr Grenzen MitViele(size_t n) const { return Mit(&Grenzen::viele, n); }
  constexpr Grenzen MitSchritt(size_t n) const { return Mit(&Grenzen::schritt, n); }
  constexpr Grenzen MitKappe(size_t n) const { return Mit(&Grenzen::kappe, n); }
  constexpr Grenzen MitWarten(size_t n) const { return Mit(&Grenzen::warten, n); }
  constexpr Grenzen MitOffene(size_t n) const { return Mit(&Grenzen::offene, n); }

  // The same limits with Happen of at most h bytes.
  Grenzen HappenBis(size_t h) const { return MitHappen(std::min(happen, h)); }

 private:
  constexpr Grenzen Mit(size_t Grenzen::*feld, size_t n) const {
    Grenzen g = *this;
    g.*feld = n;
    return g;
  }
};

namespace grenzen {

// Tiny limits: a Happen of 64 bytes, a line followed beyond 3 findings
// waiting every 16 units, 256 bytes of it kept, 4 findings waiting one by
// one, open characters put away 4 at a time.
constexpr Grenzen kKlein = Grenzen()
                               .MitHappen(64)
                               .MitViele(3)
                               .MitSchritt(16)
                               .MitKappe(256)
                               .MitWarten(4)
                               .MitOffene(4);

// The bytes after those given to Pruefer::UebernehmenVorort that must be
// readable: the scan in place reads up to this far beyond its units.
constexpr size_t kVorortRand = 128;

}  // namespace grenzen
}  // namespace zk
