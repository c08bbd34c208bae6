// The excerpt builder: what its two ways of making the findings of a line
// into values (Befund) for the formatter (Logzeilen) share. The findings of
// the current line that wait for their excerpts (Offen), the count of the
// line's columns, and where the kept line stands in the text and in the
// file. The ways: Kurzauszuege.h for a line that ends while all of it is in
// memory, Langauszuege.h for a long line, followed as it is scanned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkKodierung.h"
#include "Befund.h"
#include "Bytestellen.h"
#include "Logzeilen.h"
#include "Zeilenpuffer.h"

namespace zk {

// A finding whose excerpt is not yet written: its index in the kept line.
struct Offen {
  size_t pos;
  bool aufZeichen;  // an opening character while a pair was open
};

template <class E>
class Auszugsbau {
 public:
  Auszugsbau(E auf_, E zu_, Logzeilen& aus_, const Zeilenpuffer<E>& puffer,
             const Bytekarte& karte)
      : auf(auf_),
        zu(zu_),
        aus(aus_),
        leer(Blockfunktionen().Fuer<E>().leer),
        FPuffer(puffer),
        FKarte(karte) {}

  // The finding at index pos of the kept line waits. (The block scan writes
  // them into `offene` itself, without a branch of their own.)
  void Vormerken(size_t pos, bool aufZeichen) {
    if (anzahl == offene.size()) offene.resize(2 * anzahl);
    offene[anzahl++] = Offen{pos, aufZeichen};
  }

  // UTF-16 code units of n units of the line.
  uint64_t Einheiten(const E* p, size_t n) const {
    if (sizeof(E) == 1 && aus.Utf8()) return Utf8Einheiten(reinterpret_cast<const uint8_t*>(p), n);
    return n;
  }
  // The column of the unit at index f of the kept line z, counted on from
  // the last one asked for (which is not after f).
  uint64_t Spalte(const E* z, size_t f) {
    FSpalteEinheiten += Einheiten(z + FSpalteBis, f - FSpalteBis);
    FSpalteBis = f;
    return FSpalteEinheiten + 1;
  }
  // The index up to which the columns are counted; the column of f beyond
  // it when each unit from there on is one code unit.
  size_t SpalteBis() const { return FSpalteBis; }
  uint64_t SpalteDirekt(size_t f, size_t bis) const { return FSpalteEinheiten + (f - bis) + 1; }
  // The first `schnitt` units of the kept line z are dropped: the columns
  // are counted past them.
  void Abschneiden(const E* z, size_t schnitt) {
    if (FSpalteBis < schnitt) {
      FSpalteEinheiten += Einheiten(z + FSpalteBis, schnitt - FSpalteBis);
      FSpalteBis = 0;
    } else {
      FSpalteBis -= schnitt;
    }
  }

  void NeueZeile() {
    anzahl = 0;
    FSpalteBis = 0;
    FSpalteEinheiten = 0;
  }

  // The place in the text of index i of the kept line, and the byte of a
  // place in the file.
  uint64_t Stelle(size_t i) const { return FPuffer.Stelle(i); }
  uint64_t Byte(uint64_t stelle) const { return FKarte.Byte(stelle, FPuffer.basis); }
  bool Nachlesbar() const { return FKarte.Nachlesbar(); }
  bool Breitenweise() const { return FKarte.Breitenweise(); }
  // The byte of the finding at `stelle`, for a sink that wants it: where the
  // file is read again, so that places have their bytes.
  uint64_t VersatzFuer(uint64_t stelle) const {
    return aus.MitStelle() && FKarte.Nachlesbar() ? Byte(stelle) : Befund::kKeinVersatz;
  }

  const E auf, zu;
  Logzeilen& aus;
  const LeerFn<E> leer;
  // The findings of the current line: the first `anzahl`.
  std::vector<Offen> offene = std::vector<Offen>(64);
  size_t anzahl = 0;

 private:
  const Zeilenpuffer<E>& FPuffer;
  const Bytekarte& FKarte;
  // The units before index FSpalteBis of the kept line are FSpalteEinheiten
  // UTF-16 code units; counted on as the findings are written, which is in
  // the order of the line.
  size_t FSpalteBis = 0;
  uint64_t FSpalteEinheiten = 0;
};

}  // namespace zk
