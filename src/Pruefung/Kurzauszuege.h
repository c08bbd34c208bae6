// The excerpts in memory: the way of the excerpt builder for a line that
// ends while all of it is in the buffer (every line but a long one). The
// word starts from the first excerpt on are counted once for all findings,
// from masks of the blanks; the same masks tell whether the units looked at
// are all ASCII, in which case the excerpts are copied as they are and the
// columns need no count.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../Blockverfahren/Bits.h"
#include "Auszugsbau.h"

namespace zk {

template <class E>
class Kurzauszuege {
 public:
  explicit Kurzauszuege(Auszugsbau<E>& bau) : FBau(bau) {}

  // The kept line z ends after n units: the log lines of its findings
  // (bau.offene, at least one) are written. The units after the line that
  // the masks read are there (Zeilenpuffer::kRand).
  void Beenden(const E* z, size_t n, uint64_t zeile) {
    // Near the start of the kept line the word starts are counted from
    // there: the word numbers differ by those before the first excerpt,
    // and the excerpts are the same.
    const size_t erster = FBau.offene[0].pos;
    const size_t anfang = erster < kNah ? 0 : AuszugAnfang(z, erster);
    if (anfang == 0 && n <= 64)
      InEinemBlock(z, n, zeile);
    else
      Gezaehlt(z, n, anfang, zeile);
  }

 private:
  // The excerpt of a finding at f begins two word starts before it, or at
  // the line's first word when there are fewer.
  static size_t AuszugAnfang(const E* z, size_t f) {
    size_t gefunden = 0, anfang = f;
    for (size_t j = f; j > 0;) {
      --j;
      if (z[j] != kBlank && (j == 0 || z[j - 1] == kBlank)) {
        anfang = j;
        if (++gefunden == 2) break;
      }
    }
    return anfang;
  }

  // The findings of a line of n units whose first excerpt begins at
  // `anfang`.
  void Gezaehlt(const E* z, size_t n, size_t anfang, uint64_t zeile) {
    // Every excerpt lies in the units looked at.
    bool ascii;
    const size_t anzahl = WortanfaengeZaehlen(z, n, anfang, ascii);
    // The columns: the units before those looked at are counted at once;
    // from there on, when they are ASCII, each unit is one.
    if (FBau.SpalteBis() < anfang) FBau.Spalte(z, anfang);
    const size_t von = FBau.SpalteBis();
    Logzeilen& aus = FBau.aus;
    const bool spaltenDirekt = sizeof(E) != 1 || !aus.Utf8() || ascii;
    const bool orte = FBau.orte;
    // What writing the lines cannot change, kept apart from the bytes it writes.
    const Offen* const offene = FBau.offene.data();
    const size_t befunde = FBau.anzahl;
    const Wortmaske* const masken = FWortmasken.data();
    const size_t* const worte = FWorte.data();
    for (size_t k = 0; k < befunde; ++k) {
      const Offen& o = offene[k];
      const size_t f = o.pos;
      // Word number `vor`: the first that starts at or after the finding.
      const Wortmaske& m = masken[(f - anfang) / 64];
      const size_t vor = m.davor + Anzahl(m.starts & Unter((f - anfang) % 64));
      const size_t wort = vor >= 2 ? vor - 2 : 0;
      const size_t a = wort < anzahl ? worte[wort] : f;
      const size_t e = wort + 5 < anzahl ? worte[wort + 5] : n;
      Schreiben(z, o, a, e, zeile, ascii, spaltenDirekt, orte, von);
    }
  }

  // The word starts of the line of n units from `anfang` up to the sixth
  // after the last finding, into FWorte; for each 64 units also their mask
  // and the number of word starts before (FWortmasken); `ascii`: the units
  // looked at are all ASCII. Returns the number of word starts.
  size_t WortanfaengeZaehlen(const E* z, size_t n, size_t anfang, bool& ascii) {
    const size_t letzter = FBau.offene[FBau.anzahl - 1].pos;
    size_t anzahl = 0, nachLetztem = 0;
    uint64_t hoch = 0;
    bool blankDavor = anfang == 0 || z[anfang - 1] == kBlank;
    for (size_t j = anfang, c = 0; j < n; j += 64, ++c) {
      const size_t bis = std::min(n, j + 64);
      if (FWorte.size() < anzahl + 64) FWorte.resize(2 * (anzahl + 64));
      if (FWortmasken.size() <= c) FWortmasken.resize(2 * c + 16);
      const Leerstellen l = FBau.leer(z + j);
      const uint64_t gueltig = bis - j == 64 ? ~uint64_t{0} : (uint64_t{1} << (bis - j)) - 1;
      hoch |= l.hoch & gueltig;
      uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | (blankDavor ? 1 : 0));
      blankDavor = (l.blank >> 63) != 0;
      FWortmasken[c] = Wortmaske{starts, anzahl};
      if (j <= letzter && letzter < bis) nachLetztem = anzahl + Anzahl(starts & Unter(letzter - j));
      size_t* w = FWorte.data();
      for (; starts; starts &= starts - 1) w[anzahl++] = j + Niedrigstes(starts);
      if (bis > letzter && anzahl >= nachLetztem + 6) break;
    }
    ascii = hoch == 0;
    return anzahl;
  }

  // The same for a line of at most 64 units whose word starts are counted
  // from its start: the excerpts straight from the mask of the word starts.
  void InEinemBlock(const E* z, size_t n, uint64_t zeile) {
    const Leerstellen l = FBau.leer(z);
    const uint64_t gueltig = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    const uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | 1);
    const bool ascii = (l.hoch & gueltig) == 0;
    Logzeilen& aus = FBau.aus;
    const bool spaltenDirekt = sizeof(E) != 1 || !aus.Utf8() || ascii;
    const bool orte = FBau.orte;
    const size_t von = FBau.SpalteBis();
    const Offen* const offene = FBau.offene.data();
    const size_t befunde = FBau.anzahl;
    for (size_t k = 0; k < befunde; ++k) {
      const Offen& o = offene[k];
      const size_t f = o.pos;
      // From the second-last word start before the finding, or the first
      // of the line, to the fifth word start after that one.
      size_t a = f, e = n;
      if (starts) {
        const uint64_t vorher = starts & ((uint64_t{1} << f) - 1);
        const uint64_t ohneLetzten = vorher & ~(uint64_t{1} << Hoechstes(vorher | 1));
        a = ohneLetzten ? Hoechstes(ohneLetzten) : Niedrigstes(starts);
        uint64_t danach = (starts >> a) & ~uint64_t{1};
        for (int w = 0; w < 4; ++w) danach &= danach - 1;
        const size_t fuenfter = a + Niedrigstes(danach | uint64_t{1} << 63);
        e = danach ? fuenfter : n;
      }
      Schreiben(z, o, a, e, zeile, ascii, spaltenDirekt, orte, von);
    }
  }

  // The finding o of the kept line z with its excerpt [a, e): its columns
  // counted on (`spaltenDirekt`: one unit each from `von` on), its display
  // column where `orte`.
  void Schreiben(const E* z, const Offen& o, size_t a, size_t e, uint64_t zeile, bool ascii,
                 bool spaltenDirekt, bool orte, size_t von) {
    const size_t f = o.pos;
    const uint64_t spalte = spaltenDirekt ? FBau.SpalteDirekt(f, von) : FBau.Spalte(z, f);
    const uint64_t anzeige = orte ? FBau.Anzeige(z, f) : 0;
    FBau.aus.Schreiben(MitArt(Befund{zeile, spalte, FBau.VersatzFuer(FBau.Stelle(f)), a, e,
                                     o.aufZeichen, false, ascii, anzeige},
                              o),
                       z);
  }

  // A first finding this close to the start of the kept line has its word
  // starts counted from there.
  static constexpr size_t kNah = 256;

  Auszugsbau<E>& FBau;
  std::vector<size_t> FWorte;  // the word starts of the line that ends
  struct Wortmaske {
    uint64_t starts;  // bit i: unit i of the 64 is a word start
    size_t davor;     // word starts before the 64 units
  };
  std::vector<Wortmaske> FWortmasken;
};

}  // namespace zk
