/*
 * Builds the log lines of findings in one growing buffer and hands them to the sink in portions.
 * The constructor encodes the fixed texts of a line once, so that each finding later adds just its
 * place and its excerpt. An excerpt in memory is encoded whole, while one that has to be read
 * again from the file is trimmed from both ends and then decoded, encoded and appended piece by
 * piece. Where the sink has its own printer, the same excerpt bytes pass through it. The reader
 * and its kind of units must be set before anything is read again.
 */
#include "Logzeilen.h"

#include <algorithm>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFehler.h"
#include "Bytestellen.h"
#include "Grenzen.h"

namespace zk {

Logzeilen::Logzeilen(char16_t auf, char16_t zu, const Logkodierer& log, Befundsenke& senke)
    : FAuf(auf),
      FZu(zu),
      FLog(log),
      FSenke(senke),
      FLogUtf8(dynamic_cast<const Utf8Logkodierer*>(&log) != nullptr),
      FDruck(senke.Druck()),
      FDruckRaum(FDruck ? FDruck->Raum() : 0) {
  // The text between the column and the excerpt, in the log's encoding. It names the character
  // found first, then the one expected, hence the swapped arguments in the two calls below.
  auto mitte = [&](char16_t gefunden, char16_t statt) {
    Text t = Formatiere(u": \"%s\" statt \"%s\" gefunden: \"", {Text(1, gefunden), Text(1, statt)});
    std::string s;
    FLog.Anhaengen(t.data(), t.size(), s);
    return s;
  };
  FMitteAuf = mitte(auf, zu);
  FMitteZu = mitte(zu, auf);
  // Index 1 holds the text for the opening character, as BefundInPlatz picks it. One text over 32
  // bytes turns the copies of fixed size off for both.
  for (int a = 0; a < 2; ++a) {
    const std::string& t = a ? FMitteAuf : FMitteZu;
    FMitteKurz = FMitteKurz && t.size() <= sizeof FMitte[a];
    if (FMitteKurz) std::memcpy(FMitte[a], t.data(), t.size());
    FMitteLaenge[a] = t.size();
  }
  // A printer of its own writes every line by its parts.
  if (FDruck) FMitteKurz = false;
}

// `zeile` counts from 0: 1233 gives "Zeile 1.234, Spalte " with a length of 6 + 5 + 9 = 20. Zeile
// steps back over those last 9 bytes to count the digits on, so the ending must keep its length.
void Logzeilen::OrtNeu(uint64_t zeile) {
  std::memcpy(FOrt, "Zeile ", 6);
  const size_t l = 6 + TausenderpunkteAscii(zeile + 1, FOrt + 6);
  std::memcpy(FOrt + l, ", Spalte ", 9);
  FOrtLaenge = l + 9;
  FOrtZeile = zeile;
}

// Makes at least 65536 + 16384 = 81920 bytes, so a line that crosses the portion limit seldom
// needs new room. Pointers from an earlier Platz are invalid afterwards.
void Logzeilen::Wachsen(size_t n) {
  FText.resize(std::max(FLaenge + n, kPortion + (kPortion >> 2)));
}

void Logzeilen::AuszugKodiert(const char16_t* p, size_t n) {
  FZwischen.clear();
  FLog.Anhaengen(p, n, FZwischen);
  Auszugsbytes(FZwischen);
}

// Bytes go out unchanged only if both sides are UTF-8 and the excerpt is well formed; otherwise
// they take the way through UTF-16.
void Logzeilen::AuszugKodiert(const uint8_t* p, size_t n) {
  Text u;
  if (FUtf8) {
    // The excerpt begins and ends at whole sequences.
    if (FLogUtf8 && IstUtf8(p, n)) {
      Auszugsbytes(reinterpret_cast<const char*>(p), n);
      return;
    }
    Utf8NachUtf16(p, n, u);
  } else {
    u.reserve(n);
    for (size_t i = 0; i < n; ++i) u += (*FTabelle)[p[i]];
  }
  FZwischen.clear();
  FLog.Anhaengen(u.data(), u.size(), FZwischen);
  Auszugsbytes(FZwischen);
}

// The result points into FNachPuffer and holds until the next call. A short read means the file no
// longer has the bytes scanned before, so it throws.
const uint8_t* Logzeilen::Nachlesen(uint64_t von, size_t n) {
  if (FNachPuffer.size() < n) FNachPuffer.resize(n);
  if (FLeser->LiesAb(von, FNachPuffer.data(), n) != n)
    throw EDateiVeraendert();
  return FNachPuffer.data();
}

void Logzeilen::EinheitenNachlesen(uint64_t von, uint8_t* ziel, size_t n) {
  std::memcpy(ziel, Nachlesen(von, n), n);
}

void Logzeilen::EinheitenNachlesen(uint64_t von, char16_t* ziel, size_t n) {
  // One byte is one unit here, looked up in the table; UTF-8 to be decoded goes through
  // Utf8Nachlesen instead.
  if (FNachart == Nachart::Bytes) {
    const uint8_t* p = Nachlesen(von, n);
    for (size_t i = 0; i < n; ++i) ziel[i] = (*FTabelle)[p[i]];
    return;
  }
  const uint8_t* p = Nachlesen(von, 2 * n);
  for (size_t i = 0; i < n; ++i) ziel[i] = Randeinheit(p + 2 * i);
}

void Logzeilen::Utf8Nachlesen(uint64_t von, size_t n, Utf8Dekodierer& d, bool ende,
                              std::vector<char16_t>& ziel, std::vector<uint8_t>* breiten) {
  ziel.clear();
  if (breiten) breiten->clear();
  auto an = [&](char16_t c, unsigned b, bool ungueltig, const uint8_t* folge) {
    ziel.push_back(c);
    if (breiten) breiten->push_back(Bytestellen::Eintrag(b, ungueltig, folge));
  };
  d.Dekodiere(Nachlesen(von, n), n, an);
  if (ende) d.Abschliessen(an);
}

char16_t Logzeilen::Randeinheit(const uint8_t* p) const {
  switch (FNachart) {
    case Nachart::Utf16LE: return Utf16Einheit(p, true);
    case Nachart::Utf16BE: return Utf16Einheit(p, false);
    default:
      // A byte of UTF-8 above 0x20 is part of a unit above it.
      return FUtf8 ? p[0] : (*FTabelle)[p[0]];
  }
}

void Logzeilen::Kopf(uint64_t spalte, bool aufZeichen) {
  Anhaengen(FOrt, FOrtLaenge);
  char zahl[64];
  const size_t l = TausenderpunkteAscii(spalte, zahl);
  Anhaengen(zahl, l);
  Anhaengen(aufZeichen ? FMitteAuf : FMitteZu);
}

// The bounds are bytes of the file. If all of the excerpt is blank, the first loop ends with `von`
// equal to `bis`, and the line is written with an empty excerpt.
void Logzeilen::BefundNachgelesen(const Befund& b) {
  uint64_t von = b.von, bis = b.bis;
  // FLeseschritt is small where the limits of a long line are (in the
  // tests), so that pieces cut sequences and pairs.
  const size_t breite = FNachart == Nachart::Bytes ? 1 : 2;
  // The trimming, from both ends.
  while (von < bis) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, bis - von));
    const uint8_t* p = Nachlesen(von, n);
    size_t i = 0;
    while (i < n && Randeinheit(p + i) <= 0x20) i += breite;
    von += i;
    // A piece that is blank throughout leaves i at n, and the search goes on in the next one.
    if (i < n) break;
  }
  while (bis > von) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, bis - von));
    const uint8_t* p = Nachlesen(bis - n, n);
    size_t i = n;
    while (i > 0 && Randeinheit(p + i - breite) <= 0x20) i -= breite;
    bis -= n - i;
    if (i > 0) break;
  }
  if (FDruck) {
    FGedruckt.clear();
    FDruck->Kopf(b, FGedruckt);
    Anhaengen(FGedruckt);
  } else {
    Kopf(b.spalte, b.aufZeichen);
  }
  // Piece by piece; a high surrogate at the end of a piece waits for the
  // next, so that the pair is encoded as one.
  Utf8Dekodierer utf8(false);
  Text u;
  char16_t hoch = 0;
  auto kodieren = [&](bool ende) {
    // With D83D last in a piece and DE00 first in the next, D83D is taken out, put back into the
    // emptied `u`, and encoded together with DE00. At the end nothing can follow, so it is encoded
    // as it stands.
    if (!ende && !u.empty() && u.back() >= 0xD800 && u.back() < 0xDC00) {
      hoch = u.back();
      u.pop_back();
    }
    FZwischen.clear();
    FLog.Anhaengen(u.data(), u.size(), FZwischen);
    Auszugsbytes(FZwischen);
    u.clear();
    if (hoch) u += hoch, hoch = 0;
    // The lines before went on whole (Weitergeben after each); this one goes
    // on in parts once it alone fills a portion.
    if (FLaenge >= 2 * kPortion) Abgeben();
  };
  for (uint64_t ab = von; ab < bis;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(FLeseschritt, bis - ab));
    const uint8_t* p = Nachlesen(ab, n);
    ab += n;
    switch (FNachart) {
      case Nachart::Utf16LE:
      case Nachart::Utf16BE:
        for (size_t i = 0; i + 1 < n; i += 2)
          u += Utf16Einheit(p + i, FNachart == Nachart::Utf16LE);
        break;
      default:
        if (FUtf8)
          utf8.Dekodiere(p, n, [&](char16_t c) { u += c; });
        else
          for (size_t i = 0; i < n; ++i) u += (*FTabelle)[p[i]];
        break;
    }
    kodieren(false);
    if (FVoll) break;  // the rest would be dropped
  }
  // A sequence cut off by the end of the excerpt is still in the decoder; it must come out before
  // the last encoding.
  if (FNachart == Nachart::Bytes && FUtf8) utf8.Abschliessen([&](char16_t c) { u += c; });
  kodieren(true);
  Schluss();
}

// Not counted as a finding, and it stays in the buffer until the lines are next handed on.
void Logzeilen::OffenAmEnde(const Offenort& ort) {
  if (FDruck) {
    FGedruckt.clear();
    FDruck->Offen(ort, FGedruckt);
    Anhaengen(FGedruckt);
    return;
  }
  Text t = Formatiere(u"\"%s\" am Ende gefunden ohne abschließendes \"%s\"!\r\n",
                      {Text(1, FAuf), Text(1, FZu)});
  FZwischen.clear();
  FLog.Anhaengen(t.data(), t.size(), FZwischen);
  Anhaengen(FZwischen);
}

// Counted even when the sink is full, so the total stays right.
void Logzeilen::Ortszeile(const Offenort& ort) {
  ++FBefunde;
  if (FVoll || !FDruck) return;
  FGedruckt.clear();
  FDruck->Offen(ort, FGedruckt);
  Anhaengen(FGedruckt);
  Weitergeben();
}

void Logzeilen::Abgeben() {
  if (FLaenge == 0) return;
  // Cuts off the unused room, which would otherwise reach the sink as part of the text.
  FText.resize(FLaenge);
  FSenke.Anhaengen(FText);
  FLaenge = 0;
  // The one place where FVoll changes: a full sink is noticed when a portion goes on.
  FVoll = FSenke.Voll();
}

}  // namespace zk
