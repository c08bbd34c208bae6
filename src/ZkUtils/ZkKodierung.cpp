/*
 * Builds the 1252 table and checks, counts and decodes UTF-8 where no caller's output type is
 * involved. Pruefe keeps a cut-off sequence in the same FRest as Dekodiere, so pieces must come in
 * order and Abschliessen must follow the last, or a cut-off end goes unnoticed.
 */
#include "ZkKodierung.h"


namespace zk {

const std::array<char16_t, 256>& Tabelle1252() {
  static const std::array<char16_t, 256> tabelle = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(b);
    static const char16_t oben[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only 0x80 to 0x9F differ from the identity filled in above: 0x80 becomes 0x20AC, 0x9F
    // becomes 0x0178.
    for (int k = 0; k < 32; ++k) t[0x80 + k] = oben[k];
    return t;
  }();
  return tabelle;
}

void Utf8Logkodierer::Anhaengen(const char16_t* s, size_t n, std::string& aus) const {
  AnhaengenUtf8(s, n, aus);
}

bool Utf8Dekodierer::Pruefe(const uint8_t* p, size_t n, Utf8PruefFn ganz) {
  auto nichts = [](char16_t) {};
  size_t i = RestVervollstaendigen(p, n, nichts);
  if (i == kUngueltig) return false;
  if (i >= n) return true;
  // A sequence that the end of the bytes cuts off is kept.
  size_t schnitt = n;
  // Looks back at most three bytes for a lead byte whose sequence runs past the end. For E2 82, k
  // = 2 finds E2 with length 3, so `ganz` stops before it.
  for (size_t k = 1; k <= 3 && k <= n - i; ++k) {
    uint8_t b = p[n - k];
    if (b < 0x80) break;
    if (b >= 0xC0) {
      size_t laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (laenge > k) schnitt = n - k;
      break;
    }
  }
  if (!ganz(p + i, schnitt - i)) return false;
  for (i = schnitt; i < n;) {
    char32_t cp;
    bool ungueltig;
    size_t l = detail::Folge(p + i, n - i, false, &cp, &ungueltig);
    if (l == 0) {
      // FRest is empty here, since bytes of p remained after the completion; at most three go in.
      for (; i < n; ++i) FRest[FRestLaenge++] = p[i];
      break;
    }
    if (ungueltig) return false;
    i += l;
  }
  return true;
}

uint64_t Utf8Einheiten(const uint8_t* p, size_t n) {
  uint64_t einheiten = 0;
  size_t i = 0;
  while (i < n) {
    if (i + 8 <= n && AchtAscii(p + i)) {
      einheiten += 8;
      i += 8;
      continue;
    }
    if (p[i] < 0x80) {
      ++einheiten;
      ++i;
      continue;
    }
    char32_t cp;
    bool ungueltig;
    // With true the end is final: a cut-off E2 82 counts as one unit instead of returning length
    // 0, which would stall the loop.
    size_t l = detail::Folge(p + i, n - i, true, &cp, &ungueltig);
    einheiten += cp >= 0x10000 ? 2 : 1;
    i += l;
  }
  return einheiten;
}

void Utf8NachUtf16(const uint8_t* p, size_t n, Text& aus) {
  Utf8Dekodierer d(false);
  auto an = [&](char16_t c) { aus += c; };
  d.Dekodiere(p, n, an);
  // Without this a sequence cut off at the end would vanish instead of giving U+FFFD.
  d.Abschliessen(an);
}

}  // namespace zk
