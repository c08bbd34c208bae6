#include "Zeilenabtaster.h"

#include <algorithm>

#include "../Blockverfahren/Bits.h"
#include "../Blockverfahren/Blockverfahren.h"
#include "Auszugsbau.h"
#include "Bytestellen.h"
#include "Kurzauszuege.h"
#include "Langauszuege.h"
#include "Zeilenpuffer.h"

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

// The driver of the scan of units of type E (bytes of an ASCII-compatible
// file, or UTF-16 code units): the units go into the line buffer
// (Zeilenpuffer), the block scan (src/Blockverfahren/) finds the line ends
// and the pair characters, the findings wait in the excerpt builder
// (Auszugsbau) for the end of their line, and one of its two ways makes them
// into values for the formatter: Kurzauszuege when the line ends in memory,
// Langauszuege for a line longer than FLang units or with more than FViele
// findings waiting, followed as it is scanned. The byte map (Bytekarte)
// says where the units stand in the file.
template <class E>
class Zeilenabtaster final : public Einheitenabtaster<E> {
 public:
  using Abtaster::offen;
  using Abtaster::zeile;
  static constexpr size_t kBlock = 64 / sizeof(E);
  // The units after the end of the data that are never given out as room:
  // an excerpt is copied in pieces of 16 bytes that may read into them.
  static constexpr size_t kRand = Zeilenpuffer<E>::kRand;
  static_assert(kRand * sizeof(E) >= Logzeilen::kNachlesen, "the excerpt's copies read kRand");
  static_assert(kRand * sizeof(E) <= grenzen::kVorortRand, "Vorort's units are followed by kRand");

  // `g.happen`: the units added at most at a time; a line is long beyond
  // twice as many, and a long line is kept to at most g.kappe bytes, less
  // with small Happen. The limits are copied into constants of the scan.
  Zeilenabtaster(E auf, E zu, Logzeilen& aus, const Grenzen& g)
      : FAuf(auf),
        FZu(zu),
        FViele(g.viele),
        FSchritt(g.schritt),
        FLang(2 * g.happen),
        FLauf(Blockfunktionen().Fuer<E>().lauf),
        FP(g.happen),
        FBau(auf, zu, aus, FP, FKarte),
        FKurz(FBau),
        FLangA(FBau, std::min(g.kappe, 16 * g.happen) / sizeof(E), g.warten),
        FOrte(aus.Orte()) {}

  // Room for at least `g.happen` further units after the line so far.
  E* Platz(size_t& platz) override {
    E* p = FP.Platz(platz, [&](size_t anfang, size_t ende, uint64_t basis) {
      if (Breitenweise())
        FKarte.stellen.Verschieben(anfang, ende, basis,
                                   [&](auto merke) { FLangA.Stellen(merke); });
    });
    if (Breitenweise()) FKarte.stellen.Groesse(FP.Groesse());
    return p;
  }

  // Where the units written into the room given by Platz stand.
  const E* Neu() const override { return FP.Neu(); }
  uint8_t* Breiten() override {
    return Breitenweise() ? FKarte.stellen.Breiten(FP.ende) : nullptr;
  }
  // n units were written into the room given by Platz.
  // A long line is followed every FSchritt units.
  void Hinzu(size_t n) override {
    const size_t ende = FP.ende + n;
    if (Breitenweise() && !FTextEnde) FKarte.stellen.Hinzu(FP.ende, ende);
    while (ende - FP.ende > FSchritt) {
      FP.ende += FSchritt;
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
  void Nachlesbar(uint64_t marke, unsigned breite) override { FKarte.Nachlesbar(marke, breite); }
  bool Textende() const override { return FTextEnde; }
  Offenort Offener() const override { return FOffener; }
  Nullort Null() const override { return FNull; }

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
    if (FOrte) {
      FSuche = Suche{FP.pos, offen, FP.anfang, FBau.AnzeigeAb(FP.Zeile(), 0) - 1,
                     FBau.SpalteAb(FP.Zeile(), 0) - 1};
      Ablaufen();
      OffenerSuchen(FP.pos);
    } else {
      Ablaufen();
    }
  }

  // The opening character open at index `bis` of the buffer, where it is
  // among the units scanned from FSuche.ab on (with FOrte): found from
  // there backwards, and its place taken while its line is still here.
  // Only while a pair is open: else none is, and the next one opens after.
  void OffenerSuchen(size_t bis) {
    const size_t ab = FSuche.ab;
    const bool offenAb = FSuche.offen;
    FSuche.ab = bis;
    FSuche.offen = offen;
    if (!offen) {
      FOffener = Offenort();
      return;
    }
    const E* b = FP.Daten();
    // The first opening character after the last closing one (with the
    // same character for both: the last one), and the line ends after it.
    size_t erster = bis;
    uint64_t enden = 0, endenDanach = 0;
    bool zu = false;
    for (size_t i = bis; i-- > ab;) {
      const E c = b[i];
      if (c == FAuf) {
        erster = i;
        endenDanach = enden;
        if (FAuf == FZu) break;
      } else if (c == FZu) {
        zu = true;
        break;
      } else if (c == kCR || (c == kLF && !(i > 0 && b[i - 1] == kCR))) {
        ++enden;
      }
    }
    // None there, or only opening characters after one open before them:
    // it stays the one before.
    if (erster == bis || (!zu && offenAb && FAuf != FZu)) return;
    size_t anfang = erster;
    while (anfang > FSuche.zeilenanfang && b[anfang - 1] != kLF && b[anfang - 1] != kCR) --anfang;
    const bool vorne = anfang == FSuche.zeilenanfang;
    const uint64_t vorn = vorne ? FSuche.vorn : 0;
    const uint8_t* breiten = Breitenweise() ? FKarte.stellen.Breiten(anfang) : nullptr;
    FOffener.bekannt = true;
    FOffener.zeile = zeile - endenDanach;
    FOffener.anzeige = FBau.Anzeigen(vorn, b + anfang, erster - anfang, breiten) + 1;
    FOffener.spalte = (vorne ? FSuche.einheiten : 0) + FBau.Einheiten(b + anfang, erster - anfang) + 1;
    FOffener.versatz = FKarte.Byte(FP.basis + erster, FP.basis);
  }

  void Ablaufen() {
    const E* b = FP.Daten();
    while (FP.pos < FP.ende) {
      // While findings wait for the end of their line, up to that line end.
      Laufstand s{FP.pos, FP.anfang, zeile, offen};
      FLauf(b, FP.ende, FAuf, FZu, FBau.anzahl > 0 || FLangA.Aktiv(), s);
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
      std::vector<Offen>& offene = FBau.offene;
      size_t& anzahl = FBau.anzahl;
      if (offene.size() < anzahl + kBlock) offene.resize(2 * (anzahl + kBlock));
      const E* b = FP.Daten();
      uint64_t enden = ereignisse & ~paar;
      for (;;) {
        const uint64_t vorEnde = enden ? (enden & (0 - enden)) - 1 : ~uint64_t{0};
        for (uint64_t q = paar & vorEnde; q; q &= q - 1) {
          const size_t i = basis + Niedrigstes(q);
          const bool aufZeichen = b[i] == FAuf;
          offene[anzahl] = Offen{i - FP.anfang, aufZeichen};  // kept when it is a finding
          anzahl += aufZeichen == offen ? 1 : 0;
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
        FBau.Vormerken(i - FP.anfang, c == FAuf);
      FP.pos = i + 1;
      return;
    }
    if (c == 0) NullMerken(i);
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

  // The place of the U+0000 at index i that ends the text, taken while its
  // line is still in the buffer.
  void NullMerken(size_t i) {
    FNull.bekannt = true;
    FNull.zeile = zeile;
    if (FOrte) FNull.anzeige = FBau.AnzeigeAb(FP.Zeile(), i - FP.anfang);
    if (FKarte.Nachlesbar()) {
      FNull.versatz = FKarte.Byte(FP.basis + i, FP.basis);
      FNull.danach = FNull.versatz + (FKarte.Breite() ? FKarte.Breite() : 1);  // UTF-8: one byte
    }
  }

  void NeueZeile() {
    FBau.NeueZeile();
    FLangA.NeueZeile();
  }

  // The current line ends at index `ende` of the buffer: the excerpts of its
  // findings are made.
  void ZeileBeenden(size_t ende) {
    // The units dropped from a long line are counted in FBau until the
    // line is done: an opening character open in it is placed now.
    if (FOrte && FLangA.Aktiv()) OffenerSuchen(ende);
    if (FLangA.Aktiv())
      FLangA.Abschliessen(FP.Zeile(), ende - FP.anfang, zeile);
    else if (FBau.anzahl > 0)
      FKurz.Beenden(FP.Zeile(), ende - FP.anfang, zeile);
    NeueZeile();
  }

  bool Lang() const {
    return FLangA.Aktiv() || FP.ende - FP.anfang > FLang || FBau.anzahl > FViele;
  }

  // A long line: followed up to the scan position; what no excerpt can need
  // any more is dropped.
  void Kuerzen() { FP.anfang += FLangA.Kuerzen(FP.Zeile(), FP.pos - FP.anfang, zeile); }

  // The units stand for different numbers of bytes (FKarte.stellen).
  bool Breitenweise() const { return FKarte.Breitenweise(); }

  const E FAuf, FZu;
  // The limits (Grenzen): more findings waiting than FViele make a line
  // long; a long line is followed after every FSchritt units added, so that
  // the findings waiting for their excerpts stay few.
  const size_t FViele, FSchritt;
  const size_t FLang;
  const LaufFn<E> FLauf;
  Zeilenpuffer<E> FP;
  Bytekarte FKarte;
  Auszugsbau<E> FBau;
  Kurzauszuege<E> FKurz;
  Langauszuege<E> FLangA;
  bool FCrOffen = false;   // the data so far ended in CR: a following LF belongs to it
  bool FTextEnde = false;  // a U+0000 ended the text
  const bool FOrte;        // the printer wants places: the opening character open is followed
  // What OffenerSuchen looks at next: the units of the buffer from `ab` on,
  // with a pair open before them when `offen`; the line that was kept when
  // this Abtasten began starts at `zeilenanfang`, `vorn` display columns
  // and `einheiten` UTF-16 code units after the line's start (its units
  // dropped before).
  struct Suche {
    size_t ab = 0;
    bool offen = false;
    size_t zeilenanfang = 0;
    uint64_t vorn = 0;
    uint64_t einheiten = 0;
  };
  Suche FSuche;
  Offenort FOffener;
  Nullort FNull;
};
}  // namespace

std::unique_ptr<Einheitenabtaster<uint8_t>> NeuerAbtaster(uint8_t auf, uint8_t zu, Logzeilen& aus,
                                                          const Grenzen& g) {
  return std::unique_ptr<Einheitenabtaster<uint8_t>>(
      new Zeilenabtaster<uint8_t>(auf, zu, aus, g));
}

std::unique_ptr<Einheitenabtaster<char16_t>> NeuerAbtaster(char16_t auf, char16_t zu,
                                                           Logzeilen& aus, const Grenzen& g) {
  return std::unique_ptr<Einheitenabtaster<char16_t>>(
      new Zeilenabtaster<char16_t>(auf, zu, aus, g));
}

}  // namespace zk
