#include "Pruefer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFehler.h"
#include "Bytestellen.h"
#include "Logzeilen.h"
#include "Satzabtaster.h"
#include "Zeilenabtaster.h"

namespace zk {

// The way of the file's bytes to the scan, for one kind of text: made once
// the byte-order mark is known (Pruefer::Einrichten). The Pruefer counts the
// bytes and hands the log lines on; a Textweg turns bytes into the units of
// its scan.
class Textweg {
 public:
  // How a unit of the scan stands in the file, for what is read again
  // (Logzeilen::Nachlesen, Abtaster::Nachlesbar).
  Textweg(Logzeilen::Nachart nachart, unsigned breite) : nachart(nachart), breite(breite) {}
  virtual ~Textweg() = default;
  virtual Abtaster& Scan() = 0;
  // Room for the next bytes (at least one), and n bytes written there.
  virtual uint8_t* Puffer(size_t& platz) = 0;
  virtual void Verarbeite(size_t n) = 0;
  // Takes the first bytes of the n at p, as many as fit at a time (all
  // where n is at most a Happen); returns how many.
  virtual size_t Nimm(const uint8_t* p, size_t n) = 0;
  // Scans the first bytes of the n at p where they stand (Vorort), where
  // the scan can; returns how many (0: none, they are to be taken).
  virtual size_t Vorort(const uint8_t* p, size_t n) = 0;
  // The end of the bytes: what the decoding still holds is decided.
  virtual void Ende() = 0;

  const Logzeilen::Nachart nachart;
  const unsigned breite;
};

namespace {

Grenzen MindestensHappen16(Grenzen g) {
  g.happen = std::max<size_t>(g.happen, 16);
  return g;
}

// The file's bytes scanned as they are: where both pair characters are
// single bytes of an ASCII-compatible encoding. UTF-8 with its mark is
// checked strictly on the way.
class Byteweg final : public Textweg {
 public:
  // `satz`: the bytes of several pairs, where there are (else null).
  Byteweg(const Textart& art, const Satzzeichen<uint8_t>* satz, Logzeilen& aus, const Grenzen& g)
      : Textweg(Logzeilen::Nachart::Bytes, 1),
        FAb(satz ? NeuerSatzabtaster(*satz, aus, g) : NeuerAbtaster(art.auf, art.zu, aus, g)),
        FStreng(art.quelle == Quelle::Utf8Streng) {}

  Abtaster& Scan() override { return *FAb; }
  uint8_t* Puffer(size_t& platz) override { return FAb->Platz(platz); }
  void Verarbeite(size_t n) override {
    Pruefen(FAb->Neu(), n);
    FAb->Hinzu(n);
  }
  size_t Nimm(const uint8_t* p, size_t n) override {
    size_t platz;
    uint8_t* ziel = FAb->Platz(platz);
    const size_t m = std::min(n, platz);
    if (m > 0) std::memcpy(ziel, p, m);  // p is null before any byte
    Verarbeite(m);
    return m;
  }
  size_t Vorort(const uint8_t* p, size_t n) override {
    if (!FAb->VorortMoeglich()) return 0;
    Pruefen(p, n);
    FAb->Vorort(p, n);
    return n;
  }
  void Ende() override {
    if (FStreng && !FUtf8.Abschliessen([](char16_t, unsigned) {})) UngueltigeZeichen();
  }

 private:
  void Pruefen(const uint8_t* p, size_t n) {
    if (FStreng && !FUtf8.Pruefe(p, n, IstUtf8)) UngueltigeZeichen();
  }

  const std::unique_ptr<Einheitenabtaster<uint8_t>> FAb;
  const bool FStreng;
  Utf8Dekodierer FUtf8{true};
};

// How the bytes of a decoded text become UTF-16 units, one kind each
// below: Dekodiere writes the units of n bytes to `ziel` (room for n) and
// returns how many. Vorort and Ende as in Textweg, where a kind has them.
struct Dekodierung {
  size_t Vorort(const uint8_t*, size_t, Einheitenabtaster<char16_t>&) { return 0; }
  void Ende(Einheitenabtaster<char16_t>&) {}
};

class Utf16Einheiten : public Dekodierung {
 public:
  explicit Utf16Einheiten(bool le) : FLe(le) {}

  size_t Dekodiere(const uint8_t* p, size_t n, char16_t* ziel, Einheitenabtaster<char16_t>&) {
    size_t k = 0, i = 0;
    if (FUngerade >= 0 && n > 0) {
      const uint8_t paar[2] = {static_cast<uint8_t>(FUngerade), p[0]};
      ziel[k++] = Utf16Einheit(paar, FLe);
      FUngerade = -1;
      i = 1;
    }
    const size_t paare = (n - i) / 2;
    if (FLe == kKleinEndig) {
      std::memcpy(ziel + k, p + i, paare * 2);
      k += paare;
      i += paare * 2;
    } else {
      for (; i + 1 < n; i += 2) ziel[k++] = Utf16Einheit(p + i, FLe);
    }
    if (i < n) FUngerade = p[i];
    return k;
  }
  // In the processor's byte order, on a unit's boundary: the whole units.
  size_t Vorort(const uint8_t* p, size_t n, Einheitenabtaster<char16_t>& ab) {
    if (FLe != kKleinEndig || FUngerade >= 0 || n < 2 ||
        reinterpret_cast<uintptr_t>(p) % alignof(char16_t) != 0 || !ab.VorortMoeglich())
      return 0;
    const size_t paare = n / 2;
    ab.Vorort(reinterpret_cast<const char16_t*>(p), paare);
    return 2 * paare;
  }

 private:
  const bool FLe;
  int FUngerade = -1;  // an odd byte waiting for its partner
};

class Utf8Einheiten : public Dekodierung {
 public:
  explicit Utf8Einheiten(bool streng) : FUtf8(streng) {}

  // With the file read again, the bytes of each unit beside it.
  size_t Dekodiere(const uint8_t* p, size_t n, char16_t* ziel, Einheitenabtaster<char16_t>& ab) {
    size_t k = 0;
    uint8_t* breiten = ab.Breiten();
    const bool gut = breiten ? FUtf8.Dekodiere(p, n,
                                               [&](char16_t c, unsigned b, bool ungueltig,
                                                   const uint8_t* folge) {
                                                 breiten[k] = Bytestellen::Eintrag(b, ungueltig, folge);
                                                 ziel[k++] = c;
                                               })
                             : FUtf8.Dekodiere(p, n, [&](char16_t c) { ziel[k++] = c; });
    if (!gut) UngueltigeZeichen();
    return k;
  }
  // A sequence cut off at the end: in strict mode a load failure, else a
  // U+FFFD that the scan still gets.
  void Ende(Einheitenabtaster<char16_t>& ab) {
    Text rest;
    std::string breiten;  // the bytes of each unit of the rest
    if (!FUtf8.Abschliessen([&](char16_t c, unsigned b, bool ungueltig, const uint8_t* folge) {
          rest += c;
          breiten += static_cast<char>(Bytestellen::Eintrag(b, ungueltig, folge));
        }))
      UngueltigeZeichen();
    if (rest.empty()) return;
    size_t platz;
    char16_t* ziel = ab.Platz(platz);
    std::memcpy(ziel, rest.data(), rest.size() * sizeof(char16_t));
    if (uint8_t* b = ab.Breiten()) std::memcpy(b, breiten.data(), breiten.size());
    ab.Hinzu(rest.size());
  }

 private:
  Utf8Dekodierer FUtf8;
};

class Einzelbyteeinheiten : public Dekodierung {
 public:
  explicit Einzelbyteeinheiten(const std::array<char16_t, 256>& tabelle) : FTabelle(tabelle) {}
  size_t Dekodiere(const uint8_t* p, size_t n, char16_t* ziel, Einheitenabtaster<char16_t>&) {
    for (size_t i = 0; i < n; ++i) ziel[i] = FTabelle[p[i]];
    return n;
  }

 private:
  const std::array<char16_t, 256>& FTabelle;
};

// A decoded text: its bytes are written into the Pruefer's room `roh` (or
// taken from the caller's memory) and decoded by `D` into the scan's room.
template <class D>
class Dekodierweg final : public Textweg {
 public:
  Dekodierweg(D d, Logzeilen::Nachart nachart, unsigned breite, const Paarsatz& satz,
              Logzeilen& aus, const Grenzen& g, std::vector<uint8_t>& roh)
      : Textweg(nachart, breite),
        FD(std::move(d)),
        FAb(satz.Einfach() ? NeuerAbtaster(satz[0].auf, satz[0].zu, aus, g)
                           : NeuerSatzabtaster(SatzEinheiten(satz), aus, g)),
        FHappen(g.happen),
        FRoh(roh) {}

  Abtaster& Scan() override { return *FAb; }
  uint8_t* Puffer(size_t& platz) override {
    if (FRoh.empty()) FRoh.resize(FHappen);
    platz = FHappen;
    return FRoh.data();
  }
  void Verarbeite(size_t n) override { Dekodieren(FRoh.data(), n); }
  size_t Nimm(const uint8_t* p, size_t n) override {
    const size_t m = std::min(n, FHappen);
    Dekodieren(p, m);
    return m;
  }
  size_t Vorort(const uint8_t* p, size_t n) override { return FD.Vorort(p, n, *FAb); }
  void Ende() override { FD.Ende(*FAb); }

 private:
  void Dekodieren(const uint8_t* p, size_t n) {
    size_t platz;
    char16_t* ziel = FAb->Platz(platz);  // at least FHappen units, n <= FHappen
    FAb->Hinzu(FD.Dekodiere(p, n, ziel, *FAb));
  }

  D FD;
  const std::unique_ptr<Einheitenabtaster<char16_t>> FAb;
  const size_t FHappen;
  std::vector<uint8_t>& FRoh;
};

template <class D>
std::unique_ptr<Textweg> NeuerDekodierweg(D d, Logzeilen::Nachart nachart, unsigned breite,
                                          const Paarsatz& satz, Logzeilen& aus, const Grenzen& g,
                                          std::vector<uint8_t>& roh) {
  return std::unique_ptr<Textweg>(
      new Dekodierweg<D>(std::move(d), nachart, breite, satz, aus, g, roh));
}

// The way for the text of the kind `art`, for the pairs of `satz`. Where a
// unit stands in the file, for an excerpt read again: one byte each on the
// file's bytes and on single bytes decoded, two in UTF-16. UTF-8 decoded
// into UTF-16 has no fixed width (0): the decoding gives the bytes of each
// unit.
std::unique_ptr<Textweg> NeuerTextweg(const Textart& art, const Paarsatz& satz,
                                      const Systemcodepage& cp, Logzeilen& aus, const Grenzen& g,
                                      std::vector<uint8_t>& roh) {
  if (satz.Einfach()) {
    if (art.byteweise) return std::unique_ptr<Textweg>(new Byteweg(art, nullptr, aus, g));
  } else {
    Satzzeichen<uint8_t> bytes;
    if (SatzBytes(art, satz, cp, bytes))
      return std::unique_ptr<Textweg>(new Byteweg(art, &bytes, aus, g));
  }
  switch (art.quelle) {
    case Quelle::Utf16LE:
    case Quelle::Utf16BE: {
      const bool le = art.quelle == Quelle::Utf16LE;
      return NeuerDekodierweg(Utf16Einheiten(le),
                              le ? Logzeilen::Nachart::Utf16LE : Logzeilen::Nachart::Utf16BE, 2,
                              satz, aus, g, roh);
    }
    case Quelle::Einzelbyte:
      return NeuerDekodierweg(Einzelbyteeinheiten(cp.tabelle), Logzeilen::Nachart::Bytes, 1, satz,
                              aus, g, roh);
    default:
      return NeuerDekodierweg(Utf8Einheiten(art.quelle == Quelle::Utf8Streng),
                              Logzeilen::Nachart::Bytes, 0, satz, aus, g, roh);
  }
}

}  // namespace

Pruefer::Pruefer(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
                 Befundsenke& senke, Nachleser* nachleser, const Grenzen& g)
    : Pruefer(Paarsatz(auf, zu), cp, log, senke, nachleser, g) {}

Pruefer::Pruefer(const Paarsatz& satz, const Systemcodepage& cp, const Logkodierer& log,
                 Befundsenke& senke, Nachleser* nachleser, const Grenzen& g)
    : FSatz(satz),
      FCp(cp),
      FGrenzen(MindestensHappen16(g)),
      FHappen(FGrenzen.happen),
      FAus(new Logzeilen(satz[0].auf, satz[0].zu, log, senke)),
      FNachleser(nachleser) {}

Pruefer::~Pruefer() = default;

bool Pruefer::Fehlerhaft() const { return Befunde() > 0; }

bool Pruefer::Textende() const {
  return FAbtaster && FQuelle != Quelle::Utf8Streng && FAbtaster->Textende();
}

Nullort Pruefer::Null() const { return FAbtaster ? FAbtaster->Null() : Nullort(); }

uint64_t Pruefer::Befunde() const {
  return FAus->Befunde() + (FAbtaster && FAbtaster->offen && FAbgeschlossen && !FTeil ? 1 : 0);
}

uint8_t* Pruefer::Puffer(size_t& platz) {
  if (!FMarkeOffen) return FWeg->Puffer(platz);
  if (FRoh.empty()) FRoh.resize(FHappen);
  platz = FHappen - FRohEnde;
  return FRoh.data() + FRohEnde;
}

void Pruefer::Verarbeite(size_t n) {
  if (n == 0) return;
  FGesamt += n;
  if (FMarkeOffen) {
    FRohEnde += n;
    if (FRohEnde >= 3) ModusFestlegen();
  } else {
    FWeg->Verarbeite(n);
  }
  Weitergeben();
}

bool Pruefer::Uebernehmen(const uint8_t* p, size_t n) {
  while (n > 0) {
    size_t m;
    if (FMarkeOffen) {
      size_t platz;
      uint8_t* z = Puffer(platz);
      m = std::min(n, platz);
      std::memcpy(z, p, m);
      Verarbeite(m);
    } else {
      m = FWeg->Nimm(p, n);
      FGesamt += m;
      Weitergeben();
    }
    p += m;
    n -= m;
    if (Textende()) return false;
  }
  return true;
}

bool Pruefer::UebernehmenVorort(const uint8_t* p, size_t n) {
  if (n == 0 || FMarkeOffen) return Uebernehmen(p, n);
  const size_t m = FWeg->Vorort(p, n);
  if (m == 0) return Uebernehmen(p, n);
  FGesamt += m;
  Weitergeben();
  if (Textende()) return false;
  return Uebernehmen(p + m, n - m);  // an odd byte of UTF-16 at the end
}

void Pruefer::ModusFestlegen() {
  FMarkeOffen = false;
  const uint8_t* p = FRoh.data();
  const size_t n = FRohEnde;
  const Textart art = ErkenneTextart(p, n, FSatz[0].auf, FSatz[0].zu, FCp);
  Einrichten(art, art.marke);
  // The bytes read so far, after the mark (at most a Happen).
  FWeg->Nimm(p + art.marke, n - art.marke);
  FRohEnde = 0;
}

void Pruefer::Teilstueck(const Textart& art, uint64_t versatz, uint64_t zeile, bool offen) {
  FMarkeOffen = false;
  FTeil = true;
  Einrichten(art, versatz);
  FAbtaster->zeile = zeile;
  FAbtaster->offen = offen;
}

void Pruefer::Satzteil(const Textart& art, uint64_t versatz, uint64_t zeile,
                       const Satzkontext& kontext) {
  Teilstueck(art, versatz, zeile, false);
  FAbtaster->Satzteil(kontext);
}

std::vector<Offenort> Pruefer::SatzOffene() const {
  return FAbtaster ? FAbtaster->SatzOffene() : std::vector<Offenort>();
}

bool Pruefer::Offen() const { return FAbtaster && FAbtaster->offen; }

Offenort Pruefer::Offener() const { return FAbtaster ? FAbtaster->Offener() : Offenort(); }

// The way of the bytes for the text of the kind `art`, whose unit 0 stands
// at byte `marke` of the file.
void Pruefer::Einrichten(const Textart& art, uint64_t marke) {
  FQuelle = art.quelle;
  const bool utf8 = FQuelle == Quelle::Utf8Streng || FQuelle == Quelle::Utf8Tolerant;
  FAus->Quelle(utf8, FQuelle == Quelle::Einzelbyte ? &FCp.tabelle : nullptr);
  FWeg = NeuerTextweg(art, FSatz, FCp, *FAus, FGrenzen, FRoh);
  FAbtaster = &FWeg->Scan();
  if (FNachleser) {
    FAus->Nachlesen(FNachleser, FWeg->nachart, FGrenzen.kappe);
    FAbtaster->Nachlesbar(marke, FWeg->breite);
  }
}

void Pruefer::Weitergeben() { FAus->Weitergeben(); }

void Pruefer::Abschliessen() {
  if (FMarkeOffen) ModusFestlegen();
  FWeg->Ende();
  if ((FQuelle == Quelle::Utf16LE || FQuelle == Quelle::Utf16BE) && FGesamt == 3 && !FTeil)
    UngueltigeZeichen();  // a mark followed by a single byte
  FAbtaster->Abschliessen();
  FAbgeschlossen = true;
  if (FAbtaster->offen && !FTeil) FAus->OffenAmEnde(FAbtaster->Offener());
  FAus->Abgeben();
}

}  // namespace zk
