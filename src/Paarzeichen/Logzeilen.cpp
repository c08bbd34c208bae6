/*
 * Builds the text of findings in the log's encoding and collects it in FText until Abgeben hands
 * it to the sink. The constructor encodes the fixed phrases once, OrtNeu keeps the start of a
 * finding's place for one line, and the excerpts pass through FZwischen unless their bytes can be
 * copied as they stand.
 */
#include "Logzeilen.h"

#include <algorithm>

namespace zk {

Logzeilen::Logzeilen(char16_t auf, char16_t zu, const Logkodierer& log, Befundsenke& senke)
    : FAuf(auf),
      FZu(zu),
      FLog(log),
      FSenke(senke),
      FLogUtf8(dynamic_cast<const Utf8Logkodierer*>(&log) != nullptr) {
  auto teil = [&](char16_t gefunden, char16_t statt) {
    Text t = Formatiere(u": \"%s\" statt \"%s\" gefunden: \"", {Text(1, gefunden), Text(1, statt)});
    std::string s;
    FLog.Anhaengen(t.data(), t.size(), s);
    return s;
  };
  FTeilAuf = teil(auf, zu);
  FTeilZu = teil(zu, auf);
  for (int a = 0; a < 2; ++a) {
    const std::string& t = a ? FTeilAuf : FTeilZu;
    // One phrase too long for its array clears the flag for good; the lengths are still recorded
    // for both.
    FTeilKurz = FTeilKurz && t.size() <= sizeof FTeil[a];
    if (FTeilKurz) std::memcpy(FTeil[a], t.data(), t.size());
    FTeilLaenge[a] = t.size();
  }
}

void Logzeilen::OrtNeu(uint64_t zeile) {
  std::memcpy(FOrt, "Zeile ", 6);
  // Lines count from 0 here: zeile 999 gives "Zeile 1.000, Spalte ", 6 + 5 + 9 = 20 bytes.
  const size_t l = 6 + TausenderpunkteAscii(zeile + 1, FOrt + 6);
  std::memcpy(FOrt + l, ", Spalte ", 9);
  FOrtLaenge = l + 9;
  FOrtZeile = zeile;
}

void Logzeilen::Wachsen(size_t n) {
  FText.resize(std::max(FLaenge + n, kPortion + (kPortion >> 2)));
}

void Logzeilen::AuszugKodiert(const char16_t* p, size_t n) {
  FZwischen.clear();
  FLog.Anhaengen(p, n, FZwischen);
  Anhaengen(FZwischen);
}

void Logzeilen::AuszugKodiert(const uint8_t* p, size_t n) {
  Text u;
  if (FUtf8) {
    // The excerpt begins and ends at whole sequences.
    if (FLogUtf8 && IstUtf8(p, n)) {
      Anhaengen(reinterpret_cast<const char*>(p), n);
      return;
    }
    Utf8NachUtf16(p, n, u);
  } else {
    u.reserve(n);
    for (size_t i = 0; i < n; ++i) u += (*FTabelle)[p[i]];
  }
  FZwischen.clear();
  FLog.Anhaengen(u.data(), u.size(), FZwischen);
  Anhaengen(FZwischen);
}

void Logzeilen::OffenAmEnde() {
  Text t = Formatiere(u"\"%s\" am Ende gefunden ohne abschließendes \"%s\"!\r\n",
                      {Text(1, FAuf), Text(1, FZu)});
  FZwischen.clear();
  FLog.Anhaengen(t.data(), t.size(), FZwischen);
  Anhaengen(FZwischen);
}

void Logzeilen::Abgeben() {
  if (FLaenge == 0) return;
  // FText is kept larger than its content, so it is cut to the filled length before the sink sees
  // it.
  FText.resize(FLaenge);
  FSenke.Anhaengen(FText);
  FLaenge = 0;
}

}  // namespace zk
