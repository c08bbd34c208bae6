#include "Satzabtaster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../Blockverfahren/Bits.h"
#include "../Blockverfahren/Blockverfahren.h"
#include "Auszugsbau.h"
#include "Bytestellen.h"
#include "Kurzauszuege.h"
#include "Langauszuege.h"
#include "Zeilenpuffer.h"

namespace zk {

namespace {

constexpr int kKeines = Satzklassen<uint8_t>::kKeines;

// The scan of units of type E for several pairs: the units go into the line
// buffer, each pair character changes the state (one flag per pair, or the
// stack of the nested check), and a finding waits in the excerpt builder for
// the end of its line, as in the scan of one pair. A character that is left
// open is kept with its place in the text; its columns and byte are counted
// (Verorten) before its line ends or its units are dropped from a long line.
template <class E>
class Satzabtaster final : public Einheitenabtaster<E>, public Logzeilen::Vorlauf {
 public:
  using Abtaster::zeile;

  Satzabtaster(const Satzzeichen<E>& zeichen, Logzeilen& aus, const Grenzen& g)
      : FZeichen(zeichen),
        FViele(g.viele),
        FSchritt(g.schritt),
        FLang(2 * g.happen),
        FP(g.happen),
        FBau(E{0}, E{0}, aus, FP, FKarte),
        FKurz(FBau),
        // The findings of a long line wait one by one: a group is found
        // again by the rule of one pair.
        FLangA(FBau, std::min(g.kappe, 16 * g.happen) / sizeof(E), SIZE_MAX),
        FBlock(std::max<size_t>(g.offene, 1)),
        FAus(aus),
        FKlassen(zeichen) {
    aus.Vorlaeufe(this);
  }
  ~Satzabtaster() override { FAus.Vorlaeufe(nullptr); }

  E* Platz(size_t& platz) override {
    E* p = FP.Platz(platz, [&](size_t anfang, size_t ende, uint64_t basis) {
      if (Breitenweise())
        FKarte.stellen.Verschieben(anfang, ende, basis,
                                   [&](auto merke) { FLangA.Stellen(merke); });
    });
    if (Breitenweise()) FKarte.stellen.Groesse(FP.Groesse());
    return p;
  }
  const E* Neu() const override { return FP.Neu(); }
  uint8_t* Breiten() override {
    return Breitenweise() ? FKarte.stellen.Breiten(FP.ende) : nullptr;
  }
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

  // The end of the text: the last line ends, and every pair still open is
  // a finding at its opening character, in the order of the text.
  void Abschliessen() override {
    if (!FTextEnde) ZeileBeenden(FP.ende);
    Vor(~uint64_t{0});
    if (FKontext) return;  // a part: its open characters go to the caller
    std::vector<const Eintrag*> offen;
    if (FZeichen.verschachtelt) {
      // Those in the store first, block by block.
      std::string roh;
      std::vector<Eintrag> block;
      for (size_t b = 0; FAblage && b < FAblage->Bloecke(); ++b) {
        FAblage->Lesen(b, roh);
        Dekodieren(roh, block);
        for (const Eintrag& e : block) FAus.Ortszeile(Ort(e, Fundart::Ueblich));
      }
      for (const Eintrag& e : FStapel) offen.push_back(&e);
    } else {
      for (size_t k = 0; k < FZeichen.anzahl; ++k)
        if (FOffen[k]) offen.push_back(&FOffenOrt[k]);
      std::sort(offen.begin(), offen.end(),
                [](const Eintrag* a, const Eintrag* b) { return a->stelle < b->stelle; });
    }
    for (const Eintrag* e : offen) FAus.Ortszeile(Ort(*e, Fundart::Ueblich));
  }
  void Nachlesbar(uint64_t marke, unsigned breite) override { FKarte.Nachlesbar(marke, breite); }
  bool Textende() const override { return FTextEnde; }
  Offenort Offener() const override { return Offenort(); }
  Nullort Null() const override { return FNull; }
  void Satzteil(const Satzkontext& k) override {
    FKontext = &k;
    FBloeckweise = !FZeichen.verschachtelt && !k.orte;
    for (size_t p = 0; p < FZeichen.anzahl; ++p) FOffen[p] = (k.offen >> p) & 1;
  }
  // Nested: the stack; each pair on its own: the pairs opened in the part
  // and open at its end.
  std::vector<Offenort> SatzOffene() const override {
    std::vector<Offenort> aus;
    if (FZeichen.verschachtelt) {
      for (const Eintrag& e : FStapel) aus.push_back(Ort(e, Fundart::Ueblich));
    } else {
      for (size_t p = 0; p < FZeichen.anzahl; ++p)
        if (FOffen[p] && FOffenHier[p]) aus.push_back(Ort(FOffenOrt[p], Fundart::Ueblich));
    }
    return aus;
  }

  // Before the n-th finding with an excerpt: the characters left open that
  // it made certain.
  void Vor(uint64_t n) override {
    while (FVorherKopf < FVorher.size() && FVorher[FVorherKopf].vor <= n)
      FAus.Ortszeile(FVorher[FVorherKopf++].ort);
    if (FVorherKopf == FVorher.size()) {
      FVorher.clear();
      FVorherKopf = 0;
    }
  }

 private:
  // An opening character open: its pair, its place in the text and, once
  // counted, its line, columns and byte.
  struct Eintrag {
    uint64_t stelle = 0;
    uint64_t zeile = 0;
    uint64_t spalte = 0, anzeige = 0, versatz = Befund::kKeinVersatz;
    uint8_t paar = 0;
    bool verortet = false;
  };
  // A line without excerpt that waits for the finding it goes before.
  struct Vorher {
    uint64_t vor;
    Offenort ort;
  };

  void Abtasten() {
    if (FTextEnde) {
      FP.ende = FP.pos;
      return;
    }
    const E* b = FP.Daten();
    if (FCrOffen && FP.pos < FP.ende) {
      FCrOffen = false;
      if (b[FP.pos] == kLF) FP.anfang = ++FP.pos;
    }
    while (FP.pos < FP.ende) {
      if (FBloeckweise && FBau.anzahl == 0 && !FLangA.Aktiv()) Bloecke();
      const size_t ende = FP.ende;
      const size_t i = FKlassen.Naechstes(b, FP.pos, ende);
      if (i == ende) {
        FP.pos = ende;
        return;
      }
      Ereignis(i);
      if (FTextEnde) return;
      b = FP.Daten();
    }
  }

  // Each pair on its own, where no place of an open pair is wanted: whole
  // blocks of 64 units while every pair's characters come in turn (opening
  // first where the pair is closed; the one-pair scan's test, Kern.h) and no
  // U+0000 is among them, their line ends counted by their bits; stops at
  // the first other block, which the scan takes unit by unit (and does not
  // start while findings wait for the end of their line). One unit after a
  // block must be there, for a CR LF across blocks.
  void Bloecke() {
    const E* b = FP.Daten();
    uint64_t m[kSatzeinheiten];
    const size_t paare = FZeichen.anzahl;
    bool offen[Paarsatz::kHoechstens];
    while (FP.pos + 64 < FP.ende) {
      FKlassen.Einzelmasken(b + FP.pos, m);
      if (m[2]) return;  // U+0000
      for (size_t k = 0; k < paare; ++k) {
        const uint64_t auf = m[FKlassen.AufIndex(k)], zu = m[FKlassen.ZuIndex(k)];
        if (auf == zu) {  // one character twice: it opens and closes in turn
          offen[k] = FOffen[k] != ((Bits(auf) & 1) != 0);
          continue;
        }
        const uint64_t paar = auf | zu;
        if ((paar & PraefixXorSchiebend(paar)) != (FOffen[k] ? zu : auf)) return;
        offen[k] = FOffen[k] != ((Bits(paar) & 1) != 0);
      }
      for (size_t k = 0; k < paare; ++k) FOffen[k] = offen[k];
      const uint64_t lf = m[0], cr = m[1];
      const uint64_t folgtLF = (lf >> 1) | (static_cast<uint64_t>(b[FP.pos + 64] == kLF) << 63);
      const uint64_t enden = lf | (cr & ~folgtLF);
      if (enden) {
        zeile += Bits(enden);
        FP.anfang = FP.pos + Hoechstes(enden) + 1;
        FBau.NeueZeile();
        FLangA.NeueZeile();
      }
      FP.pos += 64;
    }
    return;
  }

  // A pair character, a line end or U+0000 at index i.
  void Ereignis(size_t i) {
    const E* b = FP.Daten();
    const E c = b[i];
    if (c != kLF && c != kCR && c != 0) {
      FP.pos = i + 1;
      const int a = FKlassen.Auf(c), z = FKlassen.Zu(c);
      if (FZeichen.verschachtelt)
        Verschachtelt(i, a, z);
      else
        Einzeln(i, a, z);
      return;
    }
    if (c == 0) NullMerken(i);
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

  // Each pair by the rule of one: an opening character while its pair is
  // open, a closing one while it is not, is a finding; where both are the
  // same character, it opens and closes in turn.
  void Einzeln(size_t i, int a, int z) {
    if (a != kKeines) {
      const size_t k = static_cast<size_t>(a);
      if (!FOffen[k]) {
        FOffen[k] = true;
        if (!FBloeckweise) {  // its place, where it may be wanted
          FOffenOrt[k] = Neu(i, k);
          FOffenHier[k] = true;
          FUnverortet = true;
        }
      } else if (z == a) {
        FOffen[k] = false;
      } else {
        Vormerken(i, true, k, Fundart::Ueblich, k);
      }
      return;
    }
    const size_t k = static_cast<size_t>(z);
    if (FOffen[k])
      FOffen[k] = false;
    else
      Vormerken(i, false, k, Fundart::Ueblich, k);
  }

  // One stack over all pairs.
  void Verschachtelt(size_t i, int a, int z) {
    if (FStapel.empty()) Zurueckholen();
    if (a != kKeines && (z != a || FStapel.empty() || FStapel.back().paar != a)) {
      const size_t k = static_cast<size_t>(a);
      FStapel.push_back(Neu(i, k));
      ++FAnzahl[k];
      if (FStapel.size() >= 2 * FBlock) Auslagern();
      return;
    }
    const size_t k = static_cast<size_t>(z);
    if (FStapel.empty()) {
      // A part checked apart knows what happens here from before it.
      if (FKontext && FKontextPos < FKontext->schritte.size()) {
        const Satzkontext::Schritt s = FKontext->schritte[FKontextPos++];
        if (s.wirkung == Satzkontext::Wirkung::Schliesst) return;
        if (s.wirkung == Satzkontext::Wirkung::Falsch)
          return Vormerken(i, false, k, Fundart::Falsch, s.erwartet);
      }
      return Vormerken(i, false, k, Fundart::Ueblich, k);
    }
    const size_t innen = FStapel.back().paar;
    if (innen == k) return Abnehmen(FStapel.size() - 1);
    // A closing character of another pair than the innermost: where its
    // own pair is open further out, those inside it are left open, and it
    // closes its own.
    if (FAnzahl[k] > 0) {
      Verorten();
      size_t m = FStapel.size();
      while (m > 0 && FStapel[m - 1].paar != k) --m;
      if (m > 0) {
        for (size_t j = m; j < FStapel.size(); ++j) Ungeschlossen(FStapel[j], k);
        Abnehmen(m - 1);
      } else {
        AusAblageSchliessen(k);
      }
    }
    Vormerken(i, false, k, Fundart::Falsch, innen);
  }

  // The opening character e is left open inside pair k, closed now.
  void Ungeschlossen(const Eintrag& e, size_t k) {
    Offenort o = Ort(e, Fundart::Ungeschlossen);
    o.vor = static_cast<uint8_t>(k);
    o.vorZeile = zeile;
    if (FVorgemerkt == FAus.MitAuszug())
      FAus.Ortszeile(o);  // no finding waits before it
    else
      FVorher.push_back(Vorher{FVorgemerkt, o});
  }

  // ---- the stack beyond memory ----
  //
  // Beyond 2 FBlock open characters (Grenzen::offene) the outer FBlock go to
  // the store of the sink (Befundsenke::NeueAblage) as a block, and come
  // back when the stack in memory is empty: memory holds at most 2 FBlock. A
  // block is its entries, each from the one before: one byte where it is
  // the next unit of the same line (in bytes or UTF-16), else the pair and
  // the differences as variable-length numbers.

  void Auslagern() {
    if (!FAblageVersucht) {
      FAblageVersucht = true;
      FAblage = FAus.NeueAblage();
    }
    if (!FAblage) return;  // all in memory
    Verorten();
    std::string block;
    Kodieren(FStapel.data(), FBlock, block);
    FAblage->Ablegen(block);
    FStapel.erase(FStapel.begin(), FStapel.begin() + static_cast<std::ptrdiff_t>(FBlock));
    FUnverortetAb = FStapel.size();
  }
  void Zurueckholen() {
    if (!FAblage || FAblage->Bloecke() == 0) return;
    std::string block;
    FAblage->Zuruecknehmen(block);
    Dekodieren(block, FStapel);
    FUnverortetAb = FStapel.size();
  }
  // Pair k is open only in the store (the stack in memory is verortet): the
  // characters above its topmost one are left open, outermost first, and it
  // closes. Found block by block from the last; then read again from there
  // on, and those blocks taken back: a block at a time in memory.
  void AusAblageSchliessen(size_t k) {
    std::string roh;
    std::vector<Eintrag> block;
    size_t b = FAblage->Bloecke(), m = 0;
    while (b > 0) {
      FAblage->Lesen(--b, roh);
      Dekodieren(roh, block);
      for (m = block.size(); m > 0 && block[m - 1].paar != k; --m) {}
      if (m > 0) break;
    }
    if (m == 0) return;  // (not so: the pair is open)
    for (size_t j = m; j < block.size(); ++j) Ungeschlossen(block[j], k);
    for (size_t c = b + 1; c < FAblage->Bloecke(); ++c) {
      FAblage->Lesen(c, roh);
      Dekodieren(roh, block);
      for (const Eintrag& e : block) Ungeschlossen(e, k);
    }
    for (const Eintrag& e : FStapel) Ungeschlossen(e, k);
    Abnehmen(0);
    while (FAblage->Bloecke() > b + 1) {
      FAblage->Zuruecknehmen(roh);
      Dekodieren(roh, block);
      for (const Eintrag& e : block) --FAnzahl[e.paar];
    }
    // Block b comes back up to its entry m - 1, which closes.
    FAblage->Zuruecknehmen(roh);
    Dekodieren(roh, block);
    for (size_t j = m - 1; j < block.size(); ++j) --FAnzahl[block[j].paar];
    block.resize(m - 1);
    FStapel.swap(block);
    FUnverortetAb = FStapel.size();
  }
  static void Zahl(uint64_t n, std::string& aus) {
    for (; n >= 0x80; n >>= 7) aus += static_cast<char>(0x80 | (n & 0x7F));
    aus += static_cast<char>(n);
  }
  static uint64_t Zahl(const std::string& s, size_t& i) {
    uint64_t n = 0;
    for (unsigned schieben = 0;; schieben += 7) {
      const uint8_t b = static_cast<uint8_t>(s[i++]);
      n |= static_cast<uint64_t>(b & 0x7F) << schieben;
      if (b < 0x80) return n;
    }
  }
  static void Kodieren(const Eintrag* e, size_t n, std::string& aus) {
    Eintrag vor;
    for (size_t j = 0; j < n; vor = e[j++]) {
      const Eintrag& x = e[j];
      const uint64_t weiter = x.versatz - vor.versatz;
      if (j > 0 && x.zeile == vor.zeile && x.stelle == vor.stelle + 1 && x.spalte == vor.spalte + 1 &&
          x.anzeige == vor.anzeige + 1 && (weiter == 1 || weiter == 2)) {
        aus += static_cast<char>((weiter == 1 ? 0x80 : 0x90) | x.paar);
        continue;
      }
      aus += static_cast<char>(x.paar);
      Zahl(x.stelle - vor.stelle, aus);
      Zahl(x.zeile - vor.zeile, aus);
      Zahl(x.spalte, aus);
      Zahl(x.anzeige, aus);
      Zahl(weiter, aus);
    }
  }
  static void Dekodieren(const std::string& s, std::vector<Eintrag>& aus) {
    aus.clear();
    Eintrag vor;
    for (size_t i = 0; i < s.size();) {
      const uint8_t kopf = static_cast<uint8_t>(s[i++]);
      Eintrag x = vor;
      x.paar = kopf & 0x0F;
      x.verortet = true;
      if (kopf & 0x80) {
        ++x.stelle, ++x.spalte, ++x.anzeige;
        x.versatz += (kopf & 0x10) ? 2 : 1;
      } else {
        x.stelle += Zahl(s, i);
        x.zeile += Zahl(s, i);
        x.spalte = Zahl(s, i);
        x.anzeige = Zahl(s, i);
        x.versatz += Zahl(s, i);
      }
      aus.push_back(x);
      vor = x;
    }
  }

  // The entries of the stack from m on are taken off.
  void Abnehmen(size_t m) {
    for (size_t j = m; j < FStapel.size(); ++j) --FAnzahl[FStapel[j].paar];
    FStapel.resize(m);
    FUnverortetAb = std::min(FUnverortetAb, m);
  }

  Eintrag Neu(size_t i, size_t k) {
    Eintrag e;
    e.stelle = FP.basis + i;
    e.zeile = zeile;
    e.paar = static_cast<uint8_t>(k);
    return e;
  }

  void Vormerken(size_t i, bool aufZeichen, size_t paar, Fundart art, size_t erwartet) {
    FBau.Vormerken(i - FP.anfang, aufZeichen);
    Offen& o = FBau.offene[FBau.anzahl - 1];
    o.paar = static_cast<uint8_t>(paar);
    o.art = art;
    o.erwartet = static_cast<uint8_t>(erwartet);
    ++FVorgemerkt;
  }

  Offenort Ort(const Eintrag& e, Fundart art) const {
    Offenort o;
    o.bekannt = true;
    o.zeile = e.zeile;
    o.anzeige = e.anzeige;
    o.spalte = e.spalte;
    o.versatz = e.versatz;
    o.paar = e.paar;
    o.art = art;
    return o;
  }

  // The columns and bytes of the open characters of the current line, while
  // its units are in memory: counted on from the last one, in the order of
  // the line.
  void Verorten() {
    if (FZeichen.verschachtelt) {
      for (size_t j = FUnverortetAb; j < FStapel.size(); ++j) Verorten(FStapel[j]);
      FUnverortetAb = FStapel.size();
      return;
    }
    if (!FUnverortet) return;
    FUnverortet = false;
    Eintrag* offen[Paarsatz::kHoechstens];
    size_t n = 0;
    for (size_t k = 0; k < FZeichen.anzahl; ++k)
      if (FOffen[k] && FOffenHier[k] && !FOffenOrt[k].verortet) offen[n++] = &FOffenOrt[k];
    // At most one for each pair: in the order of the line by insertion.
    for (size_t j = 1; j < n; ++j)
      for (size_t m = j; m > 0 && offen[m - 1]->stelle > offen[m]->stelle; --m)
        std::swap(offen[m - 1], offen[m]);
    for (size_t j = 0; j < n; ++j) Verorten(*offen[j]);
  }
  void Verorten(Eintrag& e) {
    if (e.verortet) return;
    const E* z = FP.Zeile();
    const uint64_t null = FP.Stelle(0);
    if (FZaehler.zeile != zeile || FZaehler.stelle < null || FZaehler.stelle > e.stelle)
      FZaehler = Zaehler{zeile, null, FBau.SpalteAb(z, 0) - 1, FBau.AnzeigeAb(z, 0) - 1};
    const size_t von = static_cast<size_t>(FZaehler.stelle - null);
    const size_t bis = static_cast<size_t>(e.stelle - null);
    FZaehler.einheiten += FBau.Einheiten(z + von, bis - von);
    FZaehler.anzeige = FBau.Anzeigen(FZaehler.anzeige, z + von, bis - von, FBau.BreitenAb(von));
    FZaehler.stelle = e.stelle;
    e.spalte = FZaehler.einheiten + 1;
    e.anzeige = FZaehler.anzeige + 1;
    e.versatz = FBau.VersatzFuer(e.stelle);
    e.verortet = true;
  }

  void NullMerken(size_t i) {
    FNull.bekannt = true;
    FNull.zeile = zeile;
    FNull.anzeige = FBau.AnzeigeAb(FP.Zeile(), i - FP.anfang);
    if (FKarte.Nachlesbar()) {
      FNull.versatz = FKarte.Byte(FP.basis + i, FP.basis);
      FNull.danach = FNull.versatz + (FKarte.Breite() ? FKarte.Breite() : 1);
    }
  }

  void ZeileBeenden(size_t ende) {
    Verorten();
    if (FLangA.Aktiv())
      FLangA.Abschliessen(FP.Zeile(), ende - FP.anfang, zeile);
    else if (FBau.anzahl > 0)
      FKurz.Beenden(FP.Zeile(), ende - FP.anfang, zeile);
    FBau.NeueZeile();
    FLangA.NeueZeile();
  }

  bool Lang() const {
    return FLangA.Aktiv() || FP.ende - FP.anfang > FLang || FBau.anzahl > FViele;
  }
  void Kuerzen() {
    Verorten();
    FP.anfang += FLangA.Kuerzen(FP.Zeile(), FP.pos - FP.anfang, zeile);
  }
  bool Breitenweise() const { return FKarte.Breitenweise(); }

  const Satzzeichen<E> FZeichen;
  const size_t FViele, FSchritt;
  const size_t FLang;
  Zeilenpuffer<E> FP;
  Bytekarte FKarte;
  Auszugsbau<E> FBau;
  Kurzauszuege<E> FKurz;
  Langauszuege<E> FLangA;
  const size_t FBlock;  // Grenzen::offene
  Logzeilen& FAus;
  const Satzklassen<E> FKlassen;  // the pair of each character
  bool FCrOffen = false;
  bool FTextEnde = false;
  // Each pair on its own: whether it is open, and at which character.
  bool FOffen[Paarsatz::kHoechstens] = {};
  Eintrag FOffenOrt[Paarsatz::kHoechstens];
  bool FOffenHier[Paarsatz::kHoechstens] = {};  // opened in the units scanned
  bool FUnverortet = false;
  // Nested: the open characters, the innermost last; how many of each pair;
  // those from FUnverortetAb on are not yet placed.
  std::vector<Eintrag> FStapel;
  uint64_t FAnzahl[Paarsatz::kHoechstens] = {};
  size_t FUnverortetAb = 0;
  // The findings with an excerpt handed to the excerpt builder so far, and
  // the lines without one that wait for them.
  uint64_t FVorgemerkt = 0;
  std::vector<Vorher> FVorher;
  size_t FVorherKopf = 0;
  // Where the columns of the current line were counted up to.
  struct Zaehler {
    uint64_t zeile = ~uint64_t{0};
    uint64_t stelle = 0;
    uint64_t einheiten = 0, anzeige = 0;
  };
  Zaehler FZaehler;
  Nullort FNull;
  // The store of the outer open characters, once the stack needs one.
  std::unique_ptr<Ablage> FAblage;
  bool FAblageVersucht = false;
  // Of a part checked apart: what happens before it, and how far it is used.
  const Satzkontext* FKontext = nullptr;
  size_t FKontextPos = 0;
  bool FBloeckweise = false;  // lines without findings by blocks (Bloecke)

};

}  // namespace

std::unique_ptr<Einheitenabtaster<uint8_t>> NeuerSatzabtaster(const Satzzeichen<uint8_t>& zeichen,
                                                              Logzeilen& aus, const Grenzen& g) {
  return std::unique_ptr<Einheitenabtaster<uint8_t>>(new Satzabtaster<uint8_t>(zeichen, aus, g));
}

std::unique_ptr<Einheitenabtaster<char16_t>> NeuerSatzabtaster(
    const Satzzeichen<char16_t>& zeichen, Logzeilen& aus, const Grenzen& g) {
  return std::unique_ptr<Einheitenabtaster<char16_t>>(new Satzabtaster<char16_t>(zeichen, aus, g));
}

}  // namespace zk
