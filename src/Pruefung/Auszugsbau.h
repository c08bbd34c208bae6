// The excerpt builder: what its two ways of making the findings of a line
// into values (Befund) for the printer (Logzeilen) share. The findings of
// the current line that wait for their excerpts (Offen), the count of the
// line's columns (and of its display columns, for a printer that wants
// places), and where the kept line stands in the text and in the file. The ways: Kurzauszuege.h for a line that ends while all of it is in
// memory, Langauszuege.h for a long line, followed as it is scanned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../Ausgabe/Anzeigebreite.h"
#include "../Ausgabe/Befund.h"
#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkKodierung.h"
#include "../ZkUtils/ZkUtf8.h"
#include "Bytestellen.h"
#include "Logzeilen.h"
#include "Zeilenpuffer.h"

namespace zk {

// A finding whose excerpt is not yet written: its index in the kept line.
struct Offen {
  size_t pos;
  bool aufZeichen;  // an opening character while a pair was open
  // Of a check of several pairs: as Befund's.
  uint8_t paar = 0;
  Fundart art = Fundart::Ueblich;
  uint8_t erwartet = 0;
};

// Finding b with the kind of the waiting finding o.
inline Befund MitArt(Befund b, const Offen& o) {
  b.paar = o.paar;
  b.art = o.art;
  b.erwartet = o.erwartet;
  return b;
}

template <class E>
class Auszugsbau {
 public:
  Auszugsbau(E auf_, E zu_, Logzeilen& aus_, const Zeilenpuffer<E>& puffer,
             const Bytekarte& karte)
      : auf(auf_),
        zu(zu_),
        aus(aus_),
        leer(Blockfunktionen().Fuer<E>().leer),
        orte(aus_.Orte()),
        FRegel(aus_.Spalten()),
        FTabweite(FRegel.tabweite),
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
    if (!orte) return;
    FEinheitenVorn += Einheiten(z, schnitt);
    FAnzeigeVorn = Anzeigen(FAnzeigeVorn, z, schnitt, BreitenAb(0));
    if (FAnzeigeBis < schnitt) {
      FAnzeigeWert = FAnzeigeVorn;
      FAnzeigeBis = 0;
    } else {
      FAnzeigeBis -= schnitt;
    }
  }

  // With `orte`: the display column of the unit at index f of the kept line
  // z, counted on from the last one asked for (which is not after f).
  uint64_t Anzeige(const E* z, size_t f) {
    FAnzeigeWert = Anzeigen(FAnzeigeWert, z + FAnzeigeBis, f - FAnzeigeBis, BreitenAb(FAnzeigeBis));
    FAnzeigeBis = f;
    return FAnzeigeWert + 1;
  }
  // The display column of index f of the kept line z counted afresh from
  // its start (the units dropped before it counted when they were).
  uint64_t AnzeigeAb(const E* z, size_t f) const {
    return Anzeigen(FAnzeigeVorn, z, f, BreitenAb(0)) + 1;
  }
  // With `orte`: the column of index f of the kept line z, counted afresh
  // from its start in the same way.
  uint64_t SpalteAb(const E* z, size_t f) const { return FEinheitenVorn + Einheiten(z, f) + 1; }
  // The display column (0-based) after the n units p when they begin at
  // display column `a`. `breiten`: their entries in the Bytestellen where
  // the units are UTF-8 decoded (a U+FFFD of an invalid sequence), else
  // null. As an editor shows them: a surrogate pair as its code point; a
  // file read as UTF-8 that is not valid UTF-8 (Spaltenregel::Latin1) one
  // character per byte, asked at the first unit that is not ASCII; else
  // each byte of an invalid UTF-8 sequence as 4 columns.
  uint64_t Anzeigen(uint64_t a, const E* p, size_t n, const uint8_t* breiten) const {
    if constexpr (sizeof(E) == 1) {
      if (!aus.Utf8()) {
        const std::array<char16_t, 256>& t = *aus.Tabelle();
        for (size_t i = 0; i < n; ++i) a = Weiter(a, t[p[i]]);
        return a;
      }
      for (size_t i = 0; i < n;) {
        const uint8_t c = p[i];
        if (c < 0x80) {
          a = Weiter(a, c);
          ++i;
          continue;
        }
        if (Latin1()) {
          for (; i < n; ++i) a = Weiter(a, p[i]);
          return a;
        }
        char32_t cp;
        bool ungueltig;
        const size_t l = detail::Folge(p + i, n - i, true, &cp, &ungueltig);
        a = ungueltig ? a + 4 * l : NachZeichen(a, cp, FTabweite);
        i += l;
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (breiten && u >= 0x80 && Latin1()) {
          // The bytes the unit was decoded from, each a character.
          const uint8_t b = breiten[i];
          if (b & Bytestellen::kUngueltig) {
            a += Latin1Ungueltig(b);
          } else if (b & Bytestellen::kBytes) {
            char32_t cp = u;
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n)
              cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                   (static_cast<char32_t>(p[++i]) - 0xDC00);
            a += Latin1Breite(cp);
          }
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 &&
                   p[i + 1] <= 0xDFFF) {
          a = NachZeichen(a,
                          0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                              (static_cast<char32_t>(p[i + 1]) - 0xDC00),
                          FTabweite);
          ++i;
        } else if (breiten && (breiten[i] & Bytestellen::kUngueltig)) {
          a += 4 * (breiten[i] & Bytestellen::kBytes);
        } else {
          a = Weiter(a, u);
        }
      }
    }
    return a;
  }
  // The columns of the UTF-8 bytes of code point cp (not ASCII) read as
  // Latin-1: the first is a letter (0xC2 to 0xF4), a continuation byte
  // below 0xA0 a C1 control (4).
  static unsigned Latin1Breite(char32_t cp) {
    const unsigned folge = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    unsigned breite = 1;
    for (unsigned k = 0; k < folge; ++k) breite += ((cp >> (6 * k)) & 0x3F) < 0x20 ? 4 : 1;
    return breite;
  }
  // The same for the bytes of an invalid sequence, by its entry in the
  // Bytestellen (which of them are C1 controls: Bytestellen::kC1).
  static unsigned Latin1Ungueltig(uint8_t eintrag) {
    unsigned breite = 0;
    for (unsigned k = 0; k < (eintrag & Bytestellen::kBytes); ++k)
      breite += (eintrag & (Bytestellen::kC1 << k)) ? 4 : 1;
    return breite;
  }
  // The entries of the Bytestellen from index i of the kept line on, where
  // its units are UTF-8 decoded; else null.
  const uint8_t* BreitenAb(size_t i) const {
    return FKarte.Breitenweise() ? FKarte.stellen.Breiten(FPuffer.anfang + i) : nullptr;
  }

  void NeueZeile() {
    anzahl = 0;
    FSpalteBis = 0;
    FSpalteEinheiten = 0;
    FAnzeigeBis = 0;
    FAnzeigeWert = 0;
    FAnzeigeVorn = 0;
    FEinheitenVorn = 0;
  }

  // The place in the text of index i of the kept line, and the byte of a
  // place in the file.
  uint64_t Stelle(size_t i) const { return FPuffer.Stelle(i); }
  uint64_t Byte(uint64_t stelle) const { return FKarte.Byte(stelle, FPuffer.basis); }
  bool Nachlesbar() const { return FKarte.Nachlesbar(); }
  bool Breitenweise() const { return FKarte.Breitenweise(); }
  // The byte of the finding at `stelle`, for a printer that wants it: where
  // the file is read again, so that places have their bytes.
  uint64_t VersatzFuer(uint64_t stelle) const {
    return orte && FKarte.Nachlesbar() ? Byte(stelle) : Befund::kKeinVersatz;
  }

  const E auf, zu;
  Logzeilen& aus;
  const LeerFn<E> leer;
  const bool orte;  // the printer wants places (Logzeilen::Orte)
  // The findings of the current line: the first `anzahl`.
  std::vector<Offen> offene = std::vector<Offen>(64);
  size_t anzahl = 0;

 private:
  const Spaltenregel& FRegel;
  const unsigned FTabweite;
  // FRegel.Latin1(), once asked: -1 before.
  mutable int8_t FLatin1 = -1;
  bool Latin1() const {
    if (FLatin1 < 0) FLatin1 = FRegel.Latin1() ? 1 : 0;
    return FLatin1 == 1;
  }
  const Zeilenpuffer<E>& FPuffer;
  const Bytekarte& FKarte;
  // The units before index FSpalteBis of the kept line are FSpalteEinheiten
  // UTF-16 code units; counted on as the findings are written, which is in
  // the order of the line.
  size_t FSpalteBis = 0;
  uint64_t FSpalteEinheiten = 0;
  // The same for the display columns (0-based) with `orte`, and those of
  // the units dropped from the front of the line.
  size_t FAnzeigeBis = 0;
  uint64_t FAnzeigeWert = 0;
  uint64_t FAnzeigeVorn = 0;
  uint64_t FEinheitenVorn = 0;  // the UTF-16 code units dropped, with `orte`

  // Printable ASCII at once; the rest by its width.
  uint64_t Weiter(uint64_t a, char32_t c) const {
    return c >= 0x20 && c < 0x7F ? a + 1 : NachZeichen(a, c, FTabweite);
  }
};

}  // namespace zk
