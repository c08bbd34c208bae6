// Reading on beyond a piece (for its last line) while the piece is not at
// the turn: the bytes read are held, with the lines they make, until the
// piece is done. Each piece may read `frei` bytes freely; beyond them all
// pieces together may hold `gemeinsam`, and past that a piece waits until
// others gave theirs back or it is at the turn. The piece at the turn reads
// freely: what it reads goes on at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../ZkUtils/ZkSperre.h"
#include "Ausgabereihe.h"

namespace zk {

class Vorhaltkasse {
 public:
  // `sperre`: the lock of `reihe`.
  Vorhaltkasse(Ausgabereihe& reihe, Sperre& sperre, size_t frei, size_t gemeinsam)
      : FReihe(reihe), FSperre(sperre), FFrei(frei), FGemeinsam(gemeinsam) {}
  // With the lock held: the bytes held beyond the free part of each.
  size_t Gehalten() const { return FGehalten; }

 private:
  friend class Vorhalt;
  struct Wartend {
    uint64_t stueck;
    size_t n;  // what it waits to read
  };
  Ausgabereihe& FReihe;
  Sperre& FSperre;
  const size_t FFrei, FGemeinsam;
  size_t FGehalten = 0;
  std::vector<Wartend> FWartend;
};

// What one piece reads on; given back when it ends.
class Vorhalt {
 public:
  Vorhalt(Vorhaltkasse& kasse, uint64_t stueck) : FKasse(kasse), FStueck(stueck) {}
  ~Vorhalt();
  Vorhalt(const Vorhalt&) = delete;
  Vorhalt& operator=(const Vorhalt&) = delete;
  // Before n more bytes are read: waits where they do not fit. Zurueck
  // where memory ran short first, Abbruch where the check failed.
  void Lesen(size_t n);

 private:
  Vorhaltkasse& FKasse;
  const uint64_t FStueck;
  uint64_t FGelesen = 0;
  size_t FAngerechnet = 0;
};

}  // namespace zk
