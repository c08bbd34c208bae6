// The excerpts of a long line: the way of the excerpt builder for a line
// longer than twice the Happen, or with many findings waiting, which is
// followed as it is scanned. Its word starts are counted, a finding is
// written once the sixth word start after its excerpt start is seen, and
// what lies before the second-last word start and before the excerpts still
// to be written, which no excerpt can need any more, is dropped. When the
// file can be read again, the line is kept to at most `kappe` units, an
// excerpt that begins before them is read again, and beyond `warten`
// waiting findings those with the same excerpt wait as one group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Auszugsbau.h"

namespace zk {

template <class E>
class Langauszuege {
 public:
  // `kappe`: the units of a long line kept at most when the file can be
  // read again; `warten`: the findings waiting one by one at most.
  Langauszuege(Auszugsbau<E>& bau, size_t kappe, size_t warten);

  // The current line is long (Kuerzen was called for it).
  bool Aktiv() const { return FZ.lang; }
  // The kept line z, of which n units are scanned, is long: its word starts
  // up to there are followed, which writes the findings whose excerpt is
  // complete. Returns the units at the front of z that no excerpt can need
  // any more (everything before the second-last word start, all of a line
  // without one, and before the first excerpt still to be written), which
  // the caller drops; the indices that count from the start of z move on.
  size_t Kuerzen(const E* z, size_t n, uint64_t zeile);
  // The long line z ends after n units: the excerpts still waiting end
  // with it.
  void Abschliessen(const E* z, size_t n, uint64_t zeile);
  void NeueZeile() { FZ = Stand(); }

  // Calls merke with each place before the kept line that may still be read
  // again: the last two word starts and those of the waiting findings.
  template <class F>
  void Stellen(F& merke) const {
    if (FZ.worte >= 1) merke(FZ.wort1);
    if (FZ.worte >= 2) merke(FZ.wort2);
    for (size_t k = FWartKopf; k < FWartend.size(); ++k) {
      merke(FWartend[k].anfang);
      merke(FWartend[k].stelle);
      merke(FWartend[k].bis);
    }
  }

 private:
  // A finding of a long line whose excerpt start is known and whose end is
  // not yet: it ends at the word start numbered `wort` + 5.
  //
  // Beyond FWarten of them, the findings with the same excerpt are kept as
  // one group: the first with its column, and the place after the last; the
  // others are found again in the file when the excerpt is written.
  struct Wartend {
    uint64_t spalte;
    uint64_t anzeige;  // the display column, where the printer wants it
    uint64_t anfang;  // the place of its excerpt start (Stelle)
    uint64_t wort;
    Offen art;  // its kind (its `pos` unused)
    bool ohneWort;  // the line has no word start yet: `anfang` is the finding's place
    uint64_t stelle = 0, bis = 0;  // a group: the places of its first finding and after its last
    uint64_t anzahl = 1;           // the findings of the group
  };
  // What is known of the long line: its word starts are followed as the
  // scan goes on (the units before `geprueft`, an index of the kept line).
  // Places in the text (Stelle) stay valid when the kept part moves.
  struct Stand {
    bool lang = false;
    uint64_t worte = 0;             // the word starts of the line before `geprueft`
    uint64_t wort1 = 0, wort2 = 0;  // places of the last two of them (wort2 < wort1)
    size_t geprueft = 0;
    bool blankDavor = true;  // the unit before `geprueft` is a blank, or the line begins there
  };
  static constexpr uint64_t kKeineStelle = ~uint64_t{0};

  void Verfolgen(const E* z, size_t bis);
  void LetzteWortanfaenge(const E* z, size_t bis);
  void Wortanfang(const E* z, size_t i);
  void Schreiben(const E* z, const Wartend& w, size_t ende);
  // Where a finding of a group stands: its columns and its byte.
  struct Gruppenort {
    uint64_t spalte, anzeige;
    uint64_t versatz;  // counted on where the units are read again without places
  };
  void Schreiben(const E* z, const Offen& art, uint64_t spalte, uint64_t anzeige, uint64_t anfang,
                 size_t ende, uint64_t stelle, uint64_t versatz = Befund::kKeinVersatz);
  void GruppeSchreiben(const E* z, const Wartend& w, size_t ende);
  void GruppenEinheiten(const E* z, const Wartend& w, size_t ende, const E* u, size_t n,
                        const uint8_t* breiten, bool& auf, Gruppenort& ort, uint64_t stelle);
  size_t Kappstelle(const E* z, size_t i) const;

  Auszugsbau<E>& FBau;
  const size_t FKappe;
  // An excerpt longer than this is read again where that can be done.
  const size_t FLangerAuszug;
  // The units of a group read again at a time (a Leseschritt).
  const size_t FLeseschritt;
  const size_t FWarten;
  Stand FZ;
  uint64_t FZeile = 0;            // the line, while Kuerzen or Abschliessen writes
  std::vector<E> FGruppenPuffer;  // the units of a group read again
  std::vector<uint8_t> FGruppenBreiten;  // their bytes, where UTF-8 is decoded again
  std::vector<Wartend> FWartend;  // in the order of the line
  size_t FWartKopf = 0;           // those before are written
};

}  // namespace zk
