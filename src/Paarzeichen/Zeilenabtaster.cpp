#include "Zeilenabtaster.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "../Blockverfahren/Bits.h"
#include "../Blockverfahren/Blockverfahren.h"
#include "Bytestellen.h"
#include "Zeilenpuffer.h"
#include "Meldungen.h"

namespace zk {

namespace {

// The first index in [i, n) whose unit is U+0000, CR, LF, a or b.
template <class E>
inline size_t SucheNaechstes(const E* p, size_t i, size_t n, E a, E b) {
  for (; i < n; ++i) {
    const E c = p[i];
    if (c == a || c == b || c == kCR || c == kLF || c == 0) return i;
  }
  return n;
}

// A finding whose excerpt is not yet written. Indices count from the start
// of the part of the line still kept.
struct Offen {
  size_t pos;       // the finding
  size_t anfang;    // the start of its excerpt (a word start)
  bool aufZeichen;  // an opening character while a pair was open
};

// What is known of the current line; indices as in Offen.
struct Zeilenstand {
  size_t ersterWort = kUnbekannt;  // the line's first word start
  // The units before this index are this many UTF-16 code units; counted on
  // as the findings are written, which is in the order of the line.
  size_t spalteBis = 0;
  uint64_t spalteEinheiten = 0;
  // A long line: its word starts are followed as the scan goes on (the
  // units before `geprueft`), and what no excerpt can need is dropped.
  // Places in the text (Stelle) stay valid when the kept part moves.
  bool lang = false;
  uint64_t worte = 0;  // the word starts of the line before `geprueft`
  uint64_t wort1 = 0, wort2 = 0;  // places of the last two of them (wort2 < wort1)
  size_t geprueft = 0;
  bool blankDavor = true;  // the unit before `geprueft` is a blank, or the line begins there
};

// A finding of a long line whose excerpt start is known and whose end is
// not yet: it ends at the word start numbered `wort` + 5.
//
// Beyond kWarten of them, the findings with the same excerpt are kept as one
// group: the first with its column, and the place after the last; the others
// are found again in the file when the excerpt is written.
struct Wartend {
  uint64_t spalte;
  uint64_t anfang;  // the place of its excerpt start (Stelle)
  uint64_t wort;
  bool aufZeichen;
  bool ohneWort;  // the line has no word start yet: `anfang` is the finding's place
  uint64_t stelle = 0, bis = 0;  // a group: the places of its first finding and after its last
  uint64_t anzahl = 1;           // the findings of the group
};

// Scans units of type E (bytes of an ASCII-compatible file, or UTF-16 code
// units). The buffer [0, ende) holds the current line from `anfang`;
// [pos, ende) is not yet scanned.
//
// A line longer than FLang units, or with more than kViele findings
// waiting, is followed as it is scanned (Verfolgen): its word starts are
// counted, a finding is written once the sixth word start after its excerpt
// start is seen, and what lies before the second-last word start and before
// the excerpts still to be written, which no excerpt can need any more, is
// dropped.
template <class E>
class Zeilenabtaster final : public Einheitenabtaster<E> {
 public:
  using Abtaster::offen;
  using Abtaster::zeile;
  static constexpr size_t kBlock = 64 / sizeof(E);
  static constexpr size_t kViele = grenzen::kViele;
  // A long line is followed after every kSchritt units added, so that the
  // findings waiting for their excerpts stay few.
  static constexpr size_t kSchritt = grenzen::kSchritt;
  // The units after the end of the data that are never given out as room:
  // an excerpt is copied in pieces of 16 bytes that may read into them.
  static constexpr size_t kRand = Zeilenpuffer<E>::kRand;
  static_assert(kRand * sizeof(E) >= Logzeilen::kNachlesen, "the excerpt's copies read kRand");
  static_assert(kRand * sizeof(E) <= grenzen::kVorortRand, "Vorort's units are followed by kRand");

  // `happen`: the units added at most at a time; a line is long beyond
  // twice as many, and a long line is kept to at most kKappe bytes, less
  // with small Happen.
  Zeilenabtaster(E auf, E zu, Logzeilen& aus, size_t happen)
      : FAuf(auf),
        FZu(zu),
        FAus(aus),
        FLang(2 * happen),
        FKappe(std::min(grenzen::kKappe, 16 * happen) / sizeof(E)),
        FLangerAuszug(FKappe / 8),
        FLeseschritt(std::max<size_t>(16, FKappe / 16)),
        FLauf(Blockfunktionen().Fuer<E>().lauf),
        FLeer(Blockfunktionen().Fuer<E>().leer),
        FP(happen) {
    FOffene.resize(64);
  }

  // Room for at least `happen` further units after the line so far.
  E* Platz(size_t& platz) override {
    E* p = FP.Platz(platz, [&](size_t anfang, size_t ende, uint64_t basis) {
      if (Breitenweise())
        FBytes.Verschieben(anfang, ende, basis, [&](auto merke) { Stellen(merke); });
    });
    if (Breitenweise()) FBytes.Groesse(FP.Groesse());
    return p;
  }

  // Where the units written into the room given by Platz stand.
  const E* Neu() const override { return FP.Neu(); }
  uint8_t* Breiten() override { return Breitenweise() ? FBytes.Breiten(FP.ende) : nullptr; }
  // n units were written into the room given by Platz.
  // A long line is followed every kSchritt units.
  void Hinzu(size_t n) override {
    const size_t ende = FP.ende + n;
    if (Breitenweise() && !FTextEnde) FBytes.Hinzu(FP.ende, ende);
    while (ende - FP.ende > kSchritt) {
      FP.ende += kSchritt;
      Abtasten();
      if (FTextEnde) return;
      if (Lang()) Kuerzen();
    }
    FP.ende = ende;
    Abtasten();
    if (!FTextEnde && Lang()) Kuerzen();
  }

  bool VorortMoeglich() const override {
    return FP.anfang == FP.ende && !FTextEnde && !Breitenweise();
  }
  void Vorort(const E* p, size_t n) override {
    FP.VorortAnfang(p);
    try {
      Hinzu(n);
    } catch (...) {
      FP.VorortAbbruch();
      throw;
    }
    FP.VorortEnde();
  }

  void Abschliessen() override {
    if (!FTextEnde) ZeileBeenden(FP.ende);
  }
  void Nachlesbar(uint64_t marke, unsigned breite) override {
    FNachlesbar = true;
    FMarke = marke;
    FBreite = breite;
    FBytes.Anfang(marke);
  }
  bool Textende() const override { return FTextEnde; }

 private:

  void Abtasten() {
    if (FTextEnde) {
      FP.ende = FP.pos;  // everything after the first U+0000 is ignored
      return;
    }
    const E* b = FP.Daten();
    if (FCrOffen && FP.pos < FP.ende) {
      FCrOffen = false;
      if (b[FP.pos] == kLF) FP.anfang = ++FP.pos;
    }
    while (FP.pos < FP.ende) {
      // While findings wait for the end of their line, up to that line end.
      Laufstand s{FP.pos, FP.anfang, zeile, offen};
      FLauf(b, FP.ende, FAuf, FZu, FGeschrieben < FAnzahl || FZ.lang, s);
      if (s.zeile != zeile) NeueZeile();
      FP.pos = s.pos;
      FP.anfang = s.anfang;
      zeile = s.zeile;
      offen = s.offen;
      if (FP.pos >= FP.ende) break;
      if (s.block)
        LangsamImBlock(s.ereignisse, s.paar);
      else
        Langsam(std::min(FP.pos + kBlock, FP.ende));
      if (FTextEnde) return;
    }
  }

  // The scan unit by unit up to `grenze`.
  void Langsam(size_t grenze) {
    while (FP.pos < grenze) {
      const size_t i = SucheNaechstes(FP.Daten(), FP.pos, grenze, FAuf, FZu);
      if (i == grenze) {
        FP.pos = grenze;
        return;
      }
      Ereignis(i);
      if (FTextEnde) return;
    }
  }

  // The block at FP.pos event by event; bit k of `ereignisse` marks unit k,
  // of `paar` a pair character. With two different characters, the pair
  // characters before a line end are taken without a branch of their own:
  // after each, a pair is open exactly when it opens, and it is a finding
  // when it is the same as the one before.
  void LangsamImBlock(uint64_t ereignisse, uint64_t paar) {
    const size_t basis = FP.pos;
    if (FAuf != FZu) {
      if (FOffene.size() < FAnzahl + kBlock) FOffene.resize(2 * (FAnzahl + kBlock));
      const E* b = FP.Daten();
      uint64_t enden = ereignisse & ~paar;
      for (;;) {
        const uint64_t vorEnde = enden ? (enden & (0 - enden)) - 1 : ~uint64_t{0};
        for (uint64_t q = paar & vorEnde; q; q &= q - 1) {
          const size_t i = basis + Niedrigstes(q);
          const bool aufZeichen = b[i] == FAuf;
          Offen& o = FOffene[FAnzahl];  // kept when it is a finding
          o.pos = i - FP.anfang;
          o.anfang = kUnbekannt;
          o.aufZeichen = aufZeichen;
          FAnzahl += aufZeichen == offen ? 1 : 0;
          offen = aufZeichen;
          FP.pos = i + 1;
        }
        paar &= ~vorEnde;
        if (!enden) break;
        const size_t i = basis + Niedrigstes(enden);
        enden &= enden - 1;
        if (i < FP.pos) continue;  // the LF of a CR LF
        Ereignis(i);
        if (FTextEnde) return;
      }
      FP.pos = std::max(FP.pos, basis + kBlock);
      return;
    }
    while (ereignisse) {
      const size_t i = basis + Niedrigstes(ereignisse);
      ereignisse &= ereignisse - 1;
      if (i < FP.pos) continue;  // the LF of a CR LF
      Ereignis(i);
      if (FTextEnde) return;
    }
    FP.pos = std::max(FP.pos, basis + kBlock);
  }

  // A pair character, a line end or U+0000 at index i.
  void Ereignis(size_t i) {
    const E* b = FP.Daten();
    const E c = b[i];
    if (c == FAuf || c == FZu) {
      if (!offen && c == FAuf)
        offen = true;
      else if (offen && c == FZu)
        offen = false;
      else
        Vormerken(i, c == FAuf);
      FP.pos = i + 1;
      return;
    }
    // An LF whose CR the block scan passed ends the line at the CR.
    ZeileBeenden(c == kLF && i > FP.anfang && b[i - 1] == kCR ? i - 1 : i);
    if (c == 0) {
      FTextEnde = true;
      FP.pos = FP.ende = FP.anfang = i;
      return;
    }
    size_t naechste = i + 1;
    if (c == kCR) {
      if (naechste < FP.ende) {
        if (b[naechste] == kLF) ++naechste;
      } else {
        FCrOffen = true;
      }
    }
    FP.pos = FP.anfang = naechste;
    ++zeile;
  }

  void NeueZeile() {
    FAnzahl = 0;
    FGeschrieben = 0;
    FZ = Zeilenstand();
  }

  // A finding at index i of the buffer. Its column is counted when it is
  // written.
  void Vormerken(size_t i, bool aufZeichen) {
    if (FAnzahl == FOffene.size()) FOffene.resize(2 * FAnzahl);
    Offen& o = FOffene[FAnzahl++];
    o.pos = i - FP.anfang;
    o.anfang = kUnbekannt;
    o.aufZeichen = aufZeichen;
  }

  // UTF-16 code units of n units of the line.
  uint64_t Einheiten(const E* p, size_t n) const {
    if (sizeof(E) == 1 && FAus.Utf8()) return Utf8Einheiten(reinterpret_cast<const uint8_t*>(p), n);
    return n;
  }

  // The column of the unit at index f of the kept line (not before the
  // findings written so far).
  uint64_t Spalte(const E* z, size_t f) {
    FZ.spalteEinheiten += Einheiten(z + FZ.spalteBis, f - FZ.spalteBis);
    FZ.spalteBis = f;
    return FZ.spalteEinheiten + 1;
  }

  // The excerpt of a finding at f begins two word starts before it, or at
  // the line's first word when there are fewer.
  size_t AuszugAnfang(const E* z, size_t f) {
    size_t gefunden = 0, anfang = f;
    for (size_t j = f; j > 0;) {
      --j;
      if (FZ.ersterWort != kUnbekannt && j < FZ.ersterWort) break;
      if (z[j] != kBlank && (j == 0 || z[j - 1] == kBlank)) {
        anfang = j;
        if (++gefunden == 2) break;
      }
    }
    if (gefunden < 2) FZ.ersterWort = anfang;
    return anfang;
  }

  // The current line ends at index `ende` of the buffer. The word starts
  // from the first excerpt on are counted once for all findings, from masks
  // of the blanks; the same masks tell whether the units looked at are all
  // ASCII, in which case the excerpts are copied as they are and the
  // columns need no count.
  void ZeileBeenden(size_t ende) {
    if (FZ.lang) {
      LangeZeileAbschliessen(ende);
    } else if (FAnzahl > FGeschrieben) {
      const E* z = FP.Daten() + FP.anfang;
      const size_t n = ende - FP.anfang;
      Offen& erster = FOffene[FGeschrieben];
      // Near the start of the kept line the word starts are counted from
      // there: the word numbers differ by those before the first excerpt,
      // and the excerpts are the same.
      if (erster.anfang == kUnbekannt)
        erster.anfang = erster.pos < kNah ? 0 : AuszugAnfang(z, erster.pos);
      if (erster.anfang == 0 && n <= 64)
        KurzeZeileBeenden(z, n);
      else
        LangeZeileBeenden(z, n, erster.anfang);
    }
    NeueZeile();
  }

  // The findings of a line of n units whose first excerpt begins at
  // `anfang`.
  void LangeZeileBeenden(const E* z, size_t n, size_t anfang) {
    // Every excerpt lies in the units looked at.
    bool ascii;
    const size_t anzahl = WortanfaengeZaehlen(z, n, anfang, ascii);
    // The columns: the units before those looked at are counted at once;
    // from there on, when they are ASCII, each unit is one.
    if (FZ.spalteBis < anfang) Spalte(z, anfang);
    const size_t von = FZ.spalteBis;
    const bool spaltenDirekt = sizeof(E) != 1 || !FAus.Utf8() || ascii;
    for (size_t k = FGeschrieben; k < FAnzahl; ++k) {
      const Offen& o = FOffene[k];
      const size_t f = o.pos;
      // Word number `vor`: the first that starts at or after the finding.
      const Wortmaske& m = FWortmasken[(f - anfang) / 64];
      const size_t vor = m.davor + Anzahl(m.starts & Unter((f - anfang) % 64));
      const size_t wort = vor >= 2 ? vor - 2 : 0;
      const size_t a = wort < anzahl ? FWorte[wort] : f;
      const size_t e = wort + 5 < anzahl ? FWorte[wort + 5] : n;
      const uint64_t spalte = spaltenDirekt ? FZ.spalteEinheiten + (f - von) + 1 : Spalte(z, f);
      FAus.Schreiben(zk::Befund{zeile, spalte, VersatzFuer(Stelle(f)), a, e, o.aufZeichen, false, ascii},
                     z);
    }
  }

  // The word starts of the line of n units from `anfang` up to the sixth
  // after the last finding, into FWorte; for each 64 units also their mask
  // and the number of word starts before (FWortmasken); `ascii`: the units
  // looked at are all ASCII. Returns the number of word starts.
  size_t WortanfaengeZaehlen(const E* z, size_t n, size_t anfang, bool& ascii) {
    const size_t letzter = FOffene[FAnzahl - 1].pos;
    size_t anzahl = 0, nachLetztem = 0;
    uint64_t hoch = 0;
    bool blankDavor = anfang == 0 || z[anfang - 1] == kBlank;
    for (size_t j = anfang, c = 0; j < n; j += 64, ++c) {
      const size_t bis = std::min(n, j + 64);
      if (FWorte.size() < anzahl + 64) FWorte.resize(2 * (anzahl + 64));
      if (FWortmasken.size() <= c) FWortmasken.resize(2 * c + 16);
      // The units after the line that the mask reads are in the buffer (kRand).
      const Leerstellen l = FLeer(z + j);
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
  void KurzeZeileBeenden(const E* z, size_t n) {
    const Leerstellen l = FLeer(z);  // reads after the line (kRand)
    const uint64_t gueltig = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    const uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | 1);
    const bool ascii = (l.hoch & gueltig) == 0;
    const bool spaltenDirekt = sizeof(E) != 1 || !FAus.Utf8() || ascii;
    const size_t von = FZ.spalteBis;
    for (size_t k = FGeschrieben; k < FAnzahl; ++k) {
      const Offen& o = FOffene[k];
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
      const uint64_t spalte = spaltenDirekt ? FZ.spalteEinheiten + (f - von) + 1 : Spalte(z, f);
      FAus.Schreiben(zk::Befund{zeile, spalte, VersatzFuer(Stelle(f)), a, e, o.aufZeichen, false, ascii},
                     z);
    }
  }

  bool Lang() const {
    return FZ.lang || FP.ende - FP.anfang > FLang || FAnzahl - FGeschrieben > kViele;
  }

  // A long line: follows its word starts up to the scan position, which
  // writes the findings whose excerpt is complete, and drops what no
  // excerpt can need any more: everything before the second-last word start
  // (all of a line without one, which is blanks only) and before the first
  // excerpt still to be written. When the file can be read again, no more
  // than FKappe units are kept: an excerpt that begins before is read again.
  void Kuerzen() {
    const E* z = FP.Daten() + FP.anfang;
    FZ.lang = true;
    const size_t n = FP.pos - FP.anfang;
    Verfolgen(z, n);
    uint64_t schnitt = FZ.worte == 0 ? Stelle(n) : FZ.worte == 1 ? FZ.wort1 : FZ.wort2;
    if (!FWartend.empty()) schnitt = std::min(schnitt, FWartend.front().anfang);
    size_t s = schnitt > Stelle(0) ? static_cast<size_t>(schnitt - Stelle(0)) : 0;
    if (FNachlesbar && n - s > FKappe) s = Kappstelle(z, n - FKappe / 2);
    if (s > 0) Abschneiden(z, s);
  }

  // Where a line kept beyond FKappe is cut, at or before index i of z: the
  // columns of the units before and after it are counted apart, so in UTF-8
  // no sequence may cross it.
  size_t Kappstelle(const E* z, size_t i) const {
    if (sizeof(E) == 1 && FAus.Utf8()) {
      auto folge = [&](size_t k) { return (z[k] & 0xC0) == 0x80; };
      for (size_t k = 0; k < 4 && i > 3; ++k, --i)
        if (!folge(i) || (folge(i - 1) && folge(i - 2) && folge(i - 3))) break;
    }
    return i;
  }

  // The place in the text of index i of the kept line, and its byte in the file.
  uint64_t Stelle(size_t i) const { return FP.Stelle(i); }
  static constexpr uint64_t kKeineStelle = ~uint64_t{0};
  // The byte of the finding at `stelle`, for a sink that wants it: where
  // the file is read again, so that places have their bytes.
  uint64_t VersatzFuer(uint64_t stelle) const {
    return FAus.MitStelle() && FNachlesbar ? Byte(stelle) : zk::Befund::kKeinVersatz;
  }
  uint64_t Byte(uint64_t stelle) const {
    return FBreite ? FMarke + stelle * FBreite : FBytes.Byte(stelle, FP.basis);
  }
  // The units stand for different numbers of bytes (FBytes).
  bool Breitenweise() const { return FNachlesbar && FBreite == 0; }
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

  // The word starts of the kept line z from FZ.geprueft up to `bis`, taken
  // in turn with the findings not yet followed (FOffene): each finding gets
  // its column and its excerpt start, each word start ends the excerpts that
  // wait for it.
  void Verfolgen(const E* z, size_t bis) {
    if (FAnzahl == FGeschrieben && FWartKopf == FWartend.size()) {
      LetzteWortanfaenge(z, bis);
      return;
    }
    size_t k = FGeschrieben;
    for (size_t j = FZ.geprueft; j < bis; j += 64) {
      const size_t m = std::min<size_t>(64, bis - j);
      // The units after `bis` that the mask reads are in the buffer (kRand).
      const Leerstellen l = FLeer(z + j);
      const uint64_t gueltig = m == 64 ? ~uint64_t{0} : Unter(m);
      uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | (FZ.blankDavor ? 1 : 0));
      FZ.blankDavor = ((l.blank >> (m - 1)) & 1) != 0;
      for (; k < FAnzahl && FOffene[k].pos < j + m; ++k) {
        const Offen& o = FOffene[k];
        const uint64_t vor = starts & Unter(o.pos - j);
        for (uint64_t q = vor; q; q &= q - 1) Wortanfang(z, j + Niedrigstes(q));
        starts &= ~vor;
        // The excerpt begins at the second-last word start before the
        // finding, or at the line's first.
        const uint64_t w = FZ.worte;
        const uint64_t wort = w >= 2 ? w - 2 : 0;
        if (FNachlesbar && FWartend.size() - FWartKopf >= kWarten && w > 0 &&
            FWartend.back().wort == wort && !FWartend.back().ohneWort) {
          Wartend& gruppe = FWartend.back();
          ++gruppe.anzahl;
          gruppe.bis = Stelle(o.pos) + 1;
          continue;
        }
        FWartend.push_back(Wartend{Spalte(z, o.pos),
                                   w >= 2 ? FZ.wort2 : w == 1 ? FZ.wort1 : Stelle(o.pos),
                                   wort, o.aufZeichen, w == 0, Stelle(o.pos),
                                   Stelle(o.pos) + 1});
      }
      for (; starts; starts &= starts - 1) Wortanfang(z, j + Niedrigstes(starts));
    }
    FZ.geprueft = std::max(FZ.geprueft, bis);
    FAnzahl = FGeschrieben = 0;
    if (FWartKopf > 0) {
      FWartend.erase(FWartend.begin(), FWartend.begin() + static_cast<std::ptrdiff_t>(FWartKopf));
      FWartKopf = 0;
    }
  }

  // The same when no finding waits or is to be followed: only the last two
  // word starts before `bis` matter, looked for from there backwards. The
  // word numbers go on from them (nothing refers to those before).
  void LetzteWortanfaenge(const E* z, size_t bis) {
    uint64_t gefunden[2];
    size_t anzahl = 0;
    for (size_t e = bis; e > FZ.geprueft && anzahl < 2;) {
      const size_t j = e - FZ.geprueft > 64 ? e - 64 : FZ.geprueft;
      const Leerstellen l = FLeer(z + j);  // reads after e (kRand)
      const bool davor = j > FZ.geprueft ? z[j - 1] == kBlank : FZ.blankDavor;
      const uint64_t gueltig = e - j == 64 ? ~uint64_t{0} : Unter(e - j);
      uint64_t starts = ~l.blank & gueltig & ((l.blank << 1) | (davor ? 1 : 0));
      for (; starts && anzahl < 2; starts &= ~(uint64_t{1} << Hoechstes(starts)))
        gefunden[anzahl++] = Stelle(j + Hoechstes(starts));
      e = j;
    }
    if (anzahl == 2) {
      FZ.wort1 = gefunden[0];
      FZ.wort2 = gefunden[1];
    } else if (anzahl == 1) {
      FZ.wort2 = FZ.wort1;
      FZ.wort1 = gefunden[0];
    }
    FZ.worte += anzahl;
    if (bis > FZ.geprueft) FZ.blankDavor = z[bis - 1] == kBlank;
    FZ.geprueft = std::max(FZ.geprueft, bis);
    FWartend.clear();
    FWartKopf = 0;
  }

  // A word start at index i of the kept line z: the excerpts that end
  // before it are written.
  void Wortanfang(const E* z, size_t i) {
    const uint64_t w = FZ.worte++;
    if (w == 0)
      for (size_t k = FWartKopf; k < FWartend.size(); ++k)
        if (FWartend[k].ohneWort) FWartend[k].anfang = Stelle(i), FWartend[k].ohneWort = false;
    for (; FWartKopf < FWartend.size() && FWartend[FWartKopf].wort + 5 == w; ++FWartKopf)
      Schreiben(z, FWartend[FWartKopf], i);
    FZ.wort2 = FZ.wort1;
    FZ.wort1 = Stelle(i);
  }

  // The excerpt of a waiting finding ends at index `ende` of the kept line
  // z. A long one is read again from the file where that can be done.
  void Schreiben(const E* z, const Wartend& w, size_t ende) {
    if (w.anzahl == 1)
      Schreiben(z, w.aufZeichen, w.spalte, w.anfang, ende, w.stelle);
    else
      GruppeSchreiben(z, w, ende);
  }

  // The finding at place `stelle` (kKeineStelle: not known).
  void Schreiben(const E* z, bool aufZeichen, uint64_t spalte, uint64_t anfang, size_t ende,
                 uint64_t stelle) {
    const uint64_t v = stelle == kKeineStelle ? zk::Befund::kKeinVersatz : VersatzFuer(stelle);
    const uint64_t e = Stelle(ende);
    if (FNachlesbar && (anfang < Stelle(0) || e - anfang > FLangerAuszug))
      FAus.Schreiben(zk::Befund{zeile, spalte, v, Byte(anfang), Byte(e), aufZeichen, true, false},
                     z);
    else
      FAus.Schreiben(
          zk::Befund{zeile, spalte, v, anfang - Stelle(0), ende, aufZeichen, false, false}, z);
  }

  // The findings of a group, found again in its units (in memory where they
  // still are, else read again): from the state its first finding leaves,
  // which is the one before it, each with its column counted on.
  void GruppeSchreiben(const E* z, const Wartend& w, size_t ende) {
    if (FAus.Voll()) {
      FAus.Zaehlen(w.anzahl);
      return;
    }
    bool auf = w.aufZeichen;
    uint64_t spalte = w.spalte;
    uint64_t p = w.stelle;
    if constexpr (sizeof(E) == 2) {
      // UTF-8 decoded: what is no longer in memory is decoded again from its
      // bytes, in pieces. Where the kept line begins with the second unit of
      // a surrogate pair, the pair is decoded whole and p goes one beyond.
      if (Breitenweise() && p < Stelle(0)) {
        Utf8Dekodierer utf8(false);
        const uint64_t bis = Byte(std::min(Stelle(0), w.bis));
        for (uint64_t b = Byte(p); b < bis;) {
          const size_t m = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, bis - b));
          FAus.Utf8Nachlesen(b, m, utf8, b + m == bis, FGruppenPuffer);
          b += m;
          // The bytes of these units are not kept: their findings go
          // without them.
          GruppenEinheiten(z, w, ende, FGruppenPuffer.data(), FGruppenPuffer.size(), auf, spalte,
                        kKeineStelle);
          p += FGruppenPuffer.size();
        }
      }
    }
    while (p < w.bis) {
      const E* u;
      size_t n;
      if (p >= Stelle(0)) {
        u = z + (p - Stelle(0));
        n = static_cast<size_t>(w.bis - p);
      } else {
        n = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, std::min(Stelle(0), w.bis) - p));
        // The columns are counted up to the end of the piece: in UTF-8 no
        // sequence may cross it (the unit after it is read to tell).
        const bool weiter = p + n < w.bis;
        if (FGruppenPuffer.size() < n + 1) FGruppenPuffer.resize(n + 1);
        FAus.EinheitenNachlesen(Byte(p), FGruppenPuffer.data(), n + (weiter ? 1 : 0));
        u = FGruppenPuffer.data();
        if (weiter) n = Kappstelle(u, n);
      }
      GruppenEinheiten(z, w, ende, u, n, auf, spalte, p);
      p += n;
    }
  }

  // The units u[0, n) of a group in turn, u[0] at place `stelle`: its
  // findings are written, `auf` and `spalte` go on with them.
  void GruppenEinheiten(const E* z, const Wartend& w, size_t ende, const E* u, size_t n, bool& auf,
                     uint64_t& spalte, uint64_t stelle) {
    size_t gezaehlt = 0;
    for (size_t i = 0; i < n; ++i) {
      const E c = u[i];
      if (c != FAuf && c != FZu) continue;
      if (!auf && c == FAuf) {
        auf = true;
      } else if (auf && c == FZu) {
        auf = false;
      } else {
        spalte += Einheiten(u + gezaehlt, i - gezaehlt);
        gezaehlt = i;
        Schreiben(z, c == FAuf, spalte, w.anfang, ende,
                  stelle == kKeineStelle ? kKeineStelle : stelle + i);
      }
    }
    spalte += Einheiten(u + gezaehlt, n - gezaehlt);
  }

  // A long line ends at index `ende` of the buffer: the excerpts still
  // waiting end with it.
  void LangeZeileAbschliessen(size_t ende) {
    const E* z = FP.Daten() + FP.anfang;
    const size_t n = ende - FP.anfang;
    Verfolgen(z, n);
    for (const Wartend& w : FWartend) Schreiben(z, w, n);
    FWartend.clear();
  }

  // Drops the first `schnitt` units of the kept line z: the indices that
  // count from its start move with it.
  void Abschneiden(const E* z, size_t schnitt) {
    if (FZ.spalteBis < schnitt) {
      FZ.spalteEinheiten += Einheiten(z + FZ.spalteBis, schnitt - FZ.spalteBis);
      FZ.spalteBis = 0;
    } else {
      FZ.spalteBis -= schnitt;
    }
    FZ.geprueft -= schnitt;
    FZ.ersterWort = kUnbekannt;
    FP.anfang += schnitt;
  }

  const E FAuf, FZu;
  Logzeilen& FAus;
  const size_t FLang, FKappe;
  // An excerpt longer than this is read again where that can be done.
  const size_t FLangerAuszug;
  // The units of a group read again at a time (a Leseschritt).
  const size_t FLeseschritt;
  const LaufFn<E> FLauf;
  const LeerFn<E> FLeer;
  Zeilenpuffer<E> FP;
  bool FCrOffen = false;   // the data so far ended in CR: a following LF belongs to it
  bool FTextEnde = false;  // a U+0000 ended the text
  std::vector<Offen> FOffene;  // the first FAnzahl are the findings of the line
  size_t FAnzahl = 0;
  size_t FGeschrieben = 0;  // findings before this index are written
  std::vector<size_t> FWorte;  // word starts of a line that ends
  struct Wortmaske {
    uint64_t starts;  // bit i: unit i of the 64 is a word start
    size_t davor;     // word starts before the 64 units
  };
  std::vector<Wortmaske> FWortmasken;
  Zeilenstand FZ;
  bool FNachlesbar = false;
  uint64_t FMarke = 0;
  unsigned FBreite = 1;
  Bytestellen FBytes;  // with FBreite 0
  // Findings waiting one by one at most, beyond them in groups.
  static constexpr size_t kWarten = grenzen::kWarten;
  std::vector<E> FGruppenPuffer;  // the units of a group read again
  std::vector<Wartend> FWartend;  // of a long line, in its order
  size_t FWartKopf = 0;           // those before are written
  // A first finding this close to the start of the kept line has its word
  // starts counted from there.
  static constexpr size_t kNah = 256;
};

}  // namespace

std::unique_ptr<Einheitenabtaster<uint8_t>> NeuerAbtaster(uint8_t auf, uint8_t zu, Logzeilen& aus,
                                                          size_t happen) {
  return std::unique_ptr<Einheitenabtaster<uint8_t>>(
      new Zeilenabtaster<uint8_t>(auf, zu, aus, happen));
}

std::unique_ptr<Einheitenabtaster<char16_t>> NeuerAbtaster(char16_t auf, char16_t zu,
                                                           Logzeilen& aus, size_t happen) {
  return std::unique_ptr<Einheitenabtaster<char16_t>>(
      new Zeilenabtaster<char16_t>(auf, zu, aus, happen));
}

}  // namespace zk
