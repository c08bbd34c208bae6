#include "Fundorte.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "Anzeigebreite.h"

namespace zk {

namespace {

// The units of the file after its byte-order mark, a window of them at a
// time: bytes, or UTF-16 code units in the file's byte order.
template <class E>
class Einheitenfenster {
 public:
  Einheitenfenster(Nachleser& leser, uint64_t marke, bool grossEndig)
      : FLeser(leser), FMarke(marke), FGrossEndig(grossEndig) {}

  // The unit k, or -1 after the last one.
  int32_t operator()(uint64_t k) {
    if (k >= FAb && k < FAb + FAnzahl) return FDaten[k - FAb];
    // Backwards, just before the window: the window that ends at k.
    const bool zurueck = k < FAb && k + kGross / 2 >= FAb;
    if (zurueck) FGroesse = kGross;
    if (!Halten(k, zurueck ? (k + 1 > kGross ? k + 1 - kGross : 0) : k)) return -1;
    return FDaten[k - FAb];
  }

  // The units from k on that are in the window, at least one where there is
  // one; the unit after them is there too (0 at the end), for a CR at their
  // end.
  const E* Ab(uint64_t k, size_t& n) {
    n = 0;
    if (!Halten(k, k)) return nullptr;
    n = static_cast<size_t>(FAb + FAnzahl - k);
    return FDaten.get() + (k - FAb);
  }

  // The window with unit k in it (with some units before it where there
  // are): its units, the first one's index and their number; null after
  // the last unit.
  const E* Fenster(uint64_t k, uint64_t& ab, size_t& n) {
    if (!Halten(k, k > kDavor ? k - kDavor : 0)) return nullptr;
    ab = FAb;
    n = FAnzahl;
    return FDaten.get();
  }

 private:
  static constexpr uint64_t kOffen = ~uint64_t{0};
  static constexpr uint64_t kDavor = 1024;
  static constexpr size_t kGross = (256 << 10) / sizeof(E);

  // Unit k in the window, which is loaded from unit `ab` (at most k) where
  // k is not in it; false after the last unit.
  bool Halten(uint64_t k, uint64_t ab) {
    if (k >= FAb && k < FAb + FAnzahl) return true;
    if (FEnde != kOffen && k >= FEnde) return false;
    Laden(ab);
    return k >= FAb && k < FAb + FAnzahl;
  }

  // The window from unit `ab` on; one more unit is read and kept behind it.
  // It grows from a small one as it moves on, so that a small file costs
  // little.
  void Laden(uint64_t ab) {
    if (FGroesse < kGross && FAnzahl > 0) FGroesse = std::min(kGross, 4 * FGroesse);
    const size_t bytes = (FGroesse + 1) * sizeof(E);
    if (FPlatz < FGroesse + 1) {
      FDaten.reset(new E[FGroesse + 1]);
      if (sizeof(E) > 1) FRoh.reset(new uint8_t[bytes]);
      FPlatz = FGroesse + 1;
    }
    uint8_t* roh = sizeof(E) > 1 ? FRoh.get() : reinterpret_cast<uint8_t*>(FDaten.get());
    const size_t gelesen = FLeser.LiesAb(FMarke + ab * sizeof(E), roh, bytes);
    const size_t n = gelesen / sizeof(E);
    if (gelesen < bytes) FEnde = ab + n;
    if (sizeof(E) > 1) {
      for (size_t i = 0; i < n; ++i) {
        const uint8_t a = roh[2 * i], b = roh[2 * i + 1];
        FDaten[i] = static_cast<E>(FGrossEndig ? (a << 8) | b : a | (b << 8));
      }
    }
    FAb = ab;
    FAnzahl = n > FGroesse ? FGroesse : n;
    if (n <= FGroesse) FDaten[FAnzahl] = E{0};
  }

  Nachleser& FLeser;
  const uint64_t FMarke;
  const bool FGrossEndig;
  std::unique_ptr<uint8_t[]> FRoh;  // the bytes read, for UTF-16
  std::unique_ptr<E[]> FDaten;  // FAnzahl units, then the one after them (or 0)
  size_t FPlatz = 0;
  size_t FGroesse = 4096 / sizeof(E);  // units read at a time, growing to kGross
  uint64_t FAb = 0;
  size_t FAnzahl = 0;
  uint64_t FEnde = kOffen;
};

// A code point of the text and the units it takes.
struct Zeichen {
  char32_t c;
  unsigned einheiten;  // of the file
  unsigned utf16;      // UTF-16 code units (the log's column)
  unsigned anzeige;    // columns where an invalid byte is shown, each as 4; 0: by c
};

template <class E>
class FundorteVon final : public Fundorte {
 public:
  FundorteVon(Nachleser& leser, const Textart& art, char16_t auf, char16_t zu,
              const Systemcodepage& cp)
      : FU(leser, art.marke, art.quelle == Quelle::Utf16BE),
        FMarke(art.marke),
        FUtf8(art.quelle == Quelle::Utf8Tolerant || art.quelle == Quelle::Utf8Streng),
        FCp(cp),
        FTabelle(art.quelle == Quelle::Einzelbyte ? &FCp.tabelle : nullptr),
        FAuf(Folge(auf)),
        FZu(Folge(zu)),
        FGleich(auf == zu),
        FAufZeichen(auf),
        FZuZeichen(zu) {}

  Fundort Finde(uint64_t zeile, uint64_t spalte, uint64_t byte) override {
    const uint64_t k = byte != kUnbekannt && byte >= FMarke ? (byte - FMarke) / sizeof(E) : kKein;
    if (k != kKein && k >= FPos && Direkt(zeile, spalte, k)) return Ort();
    if (zeile != FZeile && k != kKein) {
      // From the start of the finding's line, found backwards from it.
      FPos = Zeilenanfang(k);
      FZeile = zeile;
      FSpalte = FAnzeige = 0;
    } else if (zeile != FZeile) {
      ZeileSuchen(zeile);
    }
    while (FSpalte + 1 < spalte) {
      const Zeichen z = Lesen(FPos);
      if (z.einheiten == 0 || z.c == kLF || z.c == kCR) break;  // not in the line
      Weiter(z);
    }
    return Ort();
  }

  Fundort Offener() override {
    // The end of the text: its first U+0000, else the file's end.
    const uint64_t ende = Textende();
    uint64_t o = kKein;
    if (FUtf8 && (FAufZeichen == kErsatz || FZuZeichen == kErsatz)) {
      // U+FFFD is also what an invalid sequence stands for: the text is read
      // character by character.
      o = OffenerGelesen(ende);
    } else if (FGleich) {
      o = Rueckwaerts(ende, FAuf);
    } else {
      const uint64_t zu = Rueckwaerts(ende, FZu);
      o = Vorwaerts(zu == kKein ? 0 : zu + FZu.size(), ende, FAuf);
    }
    if (o == kKein) return Ort();
    // Its line, counted from the place of the last finding.
    if (o >= FPos)
      FZeile += Enden(FPos, o);
    else
      FZeile -= Enden(o, FPos);
    FPos = Zeilenanfang(o);
    FSpalte = FAnzeige = 0;
    while (FPos < o) Weiter(Lesen(FPos));
    return Ort();
  }

  void Nach(uint64_t zeile, uint64_t byte) override {
    FZeile = zeile;
    FPos = byte >= FMarke ? (byte - FMarke) / sizeof(E) : 0;
    FSpalte = FAnzeige = 0;
  }

 private:
  static constexpr uint64_t kKein = ~uint64_t{0};

  // The units of the character c in the file: its UTF-8 bytes, its byte of
  // the single-byte code page, its UTF-16 unit.
  std::vector<E> Folge(char16_t c) const {
    std::vector<E> f;
    if (sizeof(E) == 2 || (!FUtf8 && !FTabelle) || (FUtf8 && c < 0x80)) {
      f.push_back(static_cast<E>(c));
    } else if (FUtf8) {
      std::string s;
      AnhaengenUtf8(&c, 1, s);
      for (char b : s) f.push_back(static_cast<E>(static_cast<uint8_t>(b)));
    } else {
      for (int b = 0; b < 256; ++b)
        if ((*FTabelle)[b] == c) {
          f.push_back(static_cast<E>(b));
          break;
        }
      if (f.empty()) f.push_back(static_cast<E>(0));  // never in the text
    }
    return f;
  }

  // The common case at once: the finding's unit k and the start of its line
  // (or the last finding in it) in the window, and only printable ASCII
  // between them, each one column. False, and nothing changed, otherwise.
  bool Direkt(uint64_t zeile, uint64_t spalte, uint64_t k) {
    uint64_t ab;
    size_t n;
    const E* w = FU.Fenster(k, ab, n);
    if (!w) return false;
    const size_t i = static_cast<size_t>(k - ab);
    size_t j = i;
    uint64_t vorher = 0;  // UTF-16 units and columns before unit j
    if (zeile == FZeile && FPos >= ab) {
      j = static_cast<size_t>(FPos - ab);
      if (FSpalte != FAnzeige) return false;
      vorher = FSpalte;
    } else {
      while (j > 0 && w[j - 1] != kLF && w[j - 1] != kCR) --j;
      if (j == 0 && ab > 0) return false;  // the line begins before the window
    }
    for (size_t q = j; q < i; ++q)
      if (w[q] < 0x20 || w[q] >= 0x7F) return false;
    if (vorher + (i - j) + 1 != spalte) return false;
    FPos = k;
    FZeile = zeile;
    FSpalte = FAnzeige = spalte - 1;
    return true;
  }

  Fundort Ort() const {
    Fundort o;
    o.zeile = FZeile;
    o.spalte = FSpalte + 1;
    o.anzeige = FAnzeige + 1;
    o.versatz = FMarke + FPos * sizeof(E);
    return o;
  }

  // The character at unit k; no units at the end.
  Zeichen Lesen(uint64_t k) {
    const int32_t u = FU(k);
    if (u < 0) return Zeichen{0, 0, 0, 0};
    if (sizeof(E) == 2) {
      if (u >= 0xD800 && u <= 0xDBFF) {
        const int32_t v = FU(k + 1);
        if (v >= 0xDC00 && v <= 0xDFFF)
          return Zeichen{0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                             (static_cast<char32_t>(v) - 0xDC00),
                         2, 2, 0};
      }
      return Zeichen{static_cast<char32_t>(u), 1, 1, 0};
    }
    if (FTabelle) return Zeichen{(*FTabelle)[static_cast<uint8_t>(u)], 1, 1, 0};
    if (u < 0x80) return Zeichen{static_cast<char32_t>(u), 1, 1, 0};
    uint8_t b[4];
    size_t n = 0;
    for (; n < 4; ++n) {
      const int32_t x = FU(k + n);
      if (x < 0) break;
      b[n] = static_cast<uint8_t>(x);
    }
    char32_t c;
    bool ungueltig;
    const size_t l = detail::Folge(b, n, true, &c, &ungueltig);
    const unsigned lu = static_cast<unsigned>(l);
    return Zeichen{c, lu, c >= 0x10000 ? 2u : 1u, ungueltig ? 4 * lu : 0};
  }

  void Weiter(const Zeichen& z) {
    FPos += z.einheiten;
    FSpalte += z.utf16;
    FAnzeige = z.anzeige ? FAnzeige + z.anzeige : NachZeichen(FAnzeige, z.c);
  }

  // Moves to the start of line `zeile` (after the current one).
  void ZeileSuchen(uint64_t zeile) {
    const Einheitenfunktionen<E>& f = Blockfunktionen().Fuer<E>();
    while (FZeile < zeile) {
      size_t n;
      const E* u = FU.Ab(FPos, n);
      if (!u) break;
      // Whole windows with too few line ends go by at once.
      const Endenzahl z = f.enden(u, n);
      const uint64_t enden = z.lf + z.cr - z.crlf;
      if (FZeile + enden < zeile) {
        FZeile += enden;
        FPos += n;
        continue;
      }
      size_t i = 0;
      while (FZeile < zeile && i < n) {
        const E c = u[i++];
        if (c == kLF || (c == kCR && u[i] != kLF)) ++FZeile;
      }
      FPos += i;
    }
    FSpalte = FAnzeige = 0;
  }

  // The line ends in the units [von, bis); neither lies between a CR and
  // its LF.
  uint64_t Enden(uint64_t von, uint64_t bis) {
    const Einheitenfunktionen<E>& f = Blockfunktionen().Fuer<E>();
    uint64_t enden = 0;
    while (von < bis) {
      size_t n;
      const E* u = FU.Ab(von, n);
      if (!u) break;
      // The unit after the m counted is there (u[n]: the one after the window).
      const size_t m = static_cast<size_t>(std::min<uint64_t>(n, bis - von));
      const Endenzahl z = f.enden(u, m);
      enden += z.lf + z.cr - z.crlf;
      von += m;
    }
    return enden;
  }

  // The start of the line of unit k.
  uint64_t Zeilenanfang(uint64_t k) {
    while (k > 0) {
      const int32_t c = FU(k - 1);
      if (c == kLF || c == kCR) break;
      --k;
    }
    return k;
  }

  // The first U+0000 from the current place on, else the end.
  uint64_t Textende() {
    for (uint64_t k = FPos;;) {
      size_t n;
      const E* u = FU.Ab(k, n);
      if (!u) return k;
      for (size_t i = 0; i < n; ++i)
        if (u[i] == 0) return k + i;
      k += n;
    }
  }

  bool Steht(uint64_t k, const std::vector<E>& folge) {
    for (size_t i = 0; i < folge.size(); ++i)
      if (FU(k + i) != static_cast<int32_t>(folge[i])) return false;
    return true;
  }
  // The last place before `ende` where `folge` stands whole before `ende`.
  uint64_t Rueckwaerts(uint64_t ende, const std::vector<E>& folge) {
    for (uint64_t k = ende; k-- > 0;)
      if (k + folge.size() <= ende && FU(k) == static_cast<int32_t>(folge[0]) && Steht(k, folge))
        return k;
    return kKein;
  }
  // The first place in [von, ende) where `folge` stands.
  // The opening character that stayed open before unit `ende`, from the
  // characters of the text as the check decodes them.
  uint64_t OffenerGelesen(uint64_t ende) {
    uint64_t o = kKein;
    for (uint64_t k = 0; k < ende;) {
      const Zeichen z = Lesen(k);
      if (z.einheiten == 0) break;
      if (z.c == FAufZeichen && (FGleich || o == kKein))
        o = k;
      else if (z.c == FZuZeichen)
        o = kKein;
      k += z.einheiten;
    }
    return o;
  }

  uint64_t Vorwaerts(uint64_t von, uint64_t ende, const std::vector<E>& folge) {
    for (uint64_t k = von; k + folge.size() <= ende; ++k)
      if (FU(k) == static_cast<int32_t>(folge[0]) && Steht(k, folge)) return k;
    return kKein;
  }

  Einheitenfenster<E> FU;
  const uint64_t FMarke;
  const bool FUtf8;
  const Systemcodepage FCp;
  const std::array<char16_t, 256>* const FTabelle;
  const std::vector<E> FAuf, FZu;
  const bool FGleich;
  const char16_t FAufZeichen, FZuZeichen;
  static constexpr char32_t kErsatz = 0xFFFD;
  // Where the search stands: unit FPos of line FZeile, after FSpalte UTF-16
  // units and FAnzeige display columns of its line.
  uint64_t FPos = 0, FZeile = 0, FSpalte = 0, FAnzeige = 0;
};

}  // namespace

std::unique_ptr<Fundorte> NeueFundorte(Nachleser& leser, char16_t auf, char16_t zu,
                                       const Systemcodepage& cp) {
  uint8_t kopf[3];
  const size_t n = leser.LiesAb(0, kopf, sizeof kopf);
  const Textart art = ErkenneTextart(kopf, n, auf, zu, cp);
  if (art.quelle == Quelle::Utf16LE || art.quelle == Quelle::Utf16BE)
    return std::unique_ptr<Fundorte>(new FundorteVon<char16_t>(leser, art, auf, zu, cp));
  return std::unique_ptr<Fundorte>(new FundorteVon<uint8_t>(leser, art, auf, zu, cp));
}

uint64_t ErsteUngueltigeFolge(Nachleser& leser) {
  std::vector<uint8_t> puffer(64 << 10);
  uint64_t ab = 3;  // after the mark
  size_t rest = 0;  // bytes of a sequence cut off at the end of the last piece
  for (;;) {
    const size_t n = leser.LiesAb(ab + rest, puffer.data() + rest, puffer.size() - rest) + rest;
    const bool ende = n < puffer.size();
    size_t i = 0;
    while (i < n) {
      char32_t c;
      bool ungueltig;
      const size_t l = detail::Folge(puffer.data() + i, n - i, ende, &c, &ungueltig);
      if (l == 0) break;  // cut off: read on
      if (ungueltig) return ab + i;
      i += l;
    }
    if (ende) return ab + n;
    rest = n - i;
    std::memmove(puffer.data(), puffer.data() + i, rest);
    ab += i;
  }
}

}  // namespace zk
