// The plain model of the program's rules, for the differential test and
// the fuzz targets: written as directly as the rules read, without speed in
// mind, so that the fast streaming code can be compared against it. Plus
// the checks shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace referenz {

using Text = std::u16string;

[[noreturn]] inline void Fehlschlag(const char* was, const char* datei, int zeile) {
  std::fprintf(stderr, "Eigenschaft verletzt: %s (%s:%d)\n", was, datei, zeile);
  std::abort();
}
#define PRUEFE(bedingung) \
  do { \
    if (!(bedingung)) ::referenz::Fehlschlag(#bedingung, __FILE__, __LINE__); \
  } while (0)

// ---- UTF-8 ----

// The well-formed byte sequences, position by position: for a lead byte the
// allowed range of each following byte.
struct Form {
  int laenge;
  uint8_t lo[4], hi[4];
};

inline bool FormVon(uint8_t b, Form& f) {
  auto setze = [&](int l, uint8_t lo1, uint8_t hi1) {
    f.laenge = l;
    for (int k = 0; k < 4; ++k) f.lo[k] = 0x80, f.hi[k] = 0xBF;
    f.lo[1] = lo1;
    f.hi[1] = hi1;
    return true;
  };
  if (b <= 0x7F) return setze(1, 0, 0);
  if (b >= 0xC2 && b <= 0xDF) return setze(2, 0x80, 0xBF);
  if (b == 0xE0) return setze(3, 0xA0, 0xBF);
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return setze(3, 0x80, 0xBF);
  if (b == 0xED) return setze(3, 0x80, 0x9F);
  if (b == 0xF0) return setze(4, 0x90, 0xBF);
  if (b >= 0xF1 && b <= 0xF3) return setze(4, 0x80, 0xBF);
  if (b == 0xF4) return setze(4, 0x80, 0x8F);
  return false;
}

inline void Einheiten(char32_t cp, Text& aus) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    aus += static_cast<char16_t>(0xD800 | (cp >> 10));
    aus += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  } else {
    aus += static_cast<char16_t>(cp);
  }
}

// Walks UTF-8: every well-formed sequence goes to gut(code point), every
// maximal subpart of an ill-formed sequence to schlecht(). True when the
// whole input was well-formed.
template <class Gut, class Schlecht>
bool Utf8Folgen(const uint8_t* p, size_t n, Gut gut, Schlecht schlecht) {
  bool ok = true;
  size_t i = 0;
  while (i < n) {
    Form f;
    if (!FormVon(p[i], f)) {
      schlecht();
      ok = false;
      ++i;
      continue;
    }
    size_t k = 1;
    while (k < static_cast<size_t>(f.laenge) && i + k < n && p[i + k] >= f.lo[k] &&
           p[i + k] <= f.hi[k])
      ++k;
    if (k < static_cast<size_t>(f.laenge)) {
      schlecht();
      ok = false;
      i += k;
      continue;
    }
    char32_t cp;
    if (f.laenge == 1) cp = p[i];
    else if (f.laenge == 2) cp = ((p[i] & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
    else if (f.laenge == 3)
      cp = ((p[i] & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
    else
      cp = ((p[i] & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) |
           (p[i + 3] & 0x3Fu);
    gut(cp);
    i += static_cast<size_t>(f.laenge);
  }
  return ok;
}

// Decodes UTF-8; every maximal subpart of an ill-formed sequence becomes one
// U+FFFD. *gueltig tells whether the whole input was well-formed.
inline Text Utf8(const uint8_t* p, size_t n, bool* gueltig) {
  Text aus;
  const bool ok = Utf8Folgen(
      p, n, [&](char32_t cp) { Einheiten(cp, aus); }, [&] { aus += u'\uFFFD'; });
  if (gueltig) *gueltig = ok;
  return aus;
}

// True when the bytes are well-formed UTF-8.
inline bool IstUtf8(const uint8_t* p, size_t n) {
  return Utf8Folgen(p, n, [](char32_t) {}, [] {});
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
inline std::string NachUtf8(const Text& s) {
  std::string aus;
  auto cp8 = [&](char32_t c) {
    if (c < 0x80) {
      aus += static_cast<char>(c);
    } else if (c < 0x800) {
      aus += static_cast<char>(0xC0 | (c >> 6));
      aus += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      aus += static_cast<char>(0xE0 | (c >> 12));
      aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      aus += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      aus += static_cast<char>(0xF0 | (c >> 18));
      aus += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      aus += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    bool hoch = c >= 0xD800 && c <= 0xDBFF, tief = c >= 0xDC00 && c <= 0xDFFF;
    if (hoch && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp8(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
      ++i;
    } else if (hoch || tief) {
      cp8(0xFFFD);
    } else {
      cp8(c);
    }
  }
  return aus;
}

// ---- trimming and words ----

inline Text Trimmen(const Text& s) {
  size_t a = 0, e = s.size();
  while (a < e && s[a] <= 0x20) ++a;
  while (e > a && s[e - 1] <= 0x20) --e;
  return s.substr(a, e - a);
}

inline bool IstGetrimmt(const Text& s) {
  return !s.empty() && s.front() > 0x20 && s.back() > 0x20;
}

inline size_t Woerter(const Text& s) {
  size_t w = 0;
  for (size_t j = 0; j < s.size(); ++j)
    if (s[j] != 0x20 && (j == 0 || s[j - 1] == 0x20)) ++w;
  return w;
}

// The excerpt, step by step as the rule is written (1-based columns and
// word numbers).
inline Text FundstelleWoertlich(const Text& z, uint64_t p) {
  std::vector<uint64_t> anfang;  // 1-based start column of each word
  for (size_t j = 0; j < z.size(); ++j)
    if (z[j] != 0x20 && (j == 0 || z[j - 1] == 0x20)) anfang.push_back(j + 1);
  const size_t W = anfang.size();
  size_t k = 1;
  for (size_t mal = 0; mal < W; ++mal) {
    if (anfang[k - 1] >= p) break;
    k = k + 1;
  }
  long kk = static_cast<long>(k) - 2;
  if (kk < 1) kk = 1;
  Text r = W == 0 ? z : z.substr(anfang[static_cast<size_t>(kk) - 1] - 1);
  if (Woerter(r) <= 5) return Trimmen(r);
  size_t w = 0, j = 0;
  for (; j < r.size(); ++j)
    if (r[j] != 0x20 && (j == 0 || r[j - 1] == 0x20) && ++w == 6) break;
  return Trimmen(r.substr(0, j));
}

// The same for long lines, with the word starts counted once per line
// (the literal steps would make the reference quadratic in the findings).
struct Wortanfaenge {
  const Text* zeile = nullptr;
  std::vector<uint64_t> anfang;  // 1-based start column of each word
};

inline Text Fundstelle(const Text& z, uint64_t p, Wortanfaenge& w) {
  if (z.size() <= 200) return FundstelleWoertlich(z, p);
  if (w.zeile != &z) {
    w.zeile = &z;
    w.anfang.clear();
    for (size_t j = 0; j < z.size(); ++j)
      if (z[j] != 0x20 && (j == 0 || z[j - 1] == 0x20)) w.anfang.push_back(j + 1);
  }
  const std::vector<uint64_t>& a = w.anfang;
  if (a.empty()) return Trimmen(z);
  // k: the first word starting at or after p (a.size() + 1 when none), 1-based.
  size_t lo = 0, hi = a.size();
  while (lo < hi) {
    size_t m = (lo + hi) / 2;
    if (a[m] >= p) hi = m;
    else lo = m + 1;
  }
  size_t k = lo + 1;
  size_t erstes = k > 2 ? k - 2 : 1;
  size_t anfang = a[erstes - 1] - 1;
  size_t ende = erstes + 5 <= a.size() ? a[erstes + 4] - 1 : z.size();
  return Trimmen(z.substr(anfang, ende - anfang));
}

// ---- the file under check ----

// The text of a file: byte-order mark, decoding, the first U+0000 ends the
// text. False when the file cannot be decoded.
inline bool Lade(const uint8_t* p, size_t n, bool systemUtf8, const char16_t* tabelle, Text& text) {
  text.clear();
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    bool ok;
    text = Utf8(p + 3, n - 3, &ok);
    if (!ok) return false;
  } else if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
    if (n == 3) return false;
    bool le = p[0] == 0xFF;
    for (size_t i = 2; i + 1 < n; i += 2)
      text += static_cast<char16_t>(le ? p[i] | (p[i + 1] << 8) : (p[i] << 8) | p[i + 1]);
  } else if (systemUtf8) {
    text = Utf8(p, n, nullptr);
  } else {
    for (size_t i = 0; i < n; ++i) text += tabelle[p[i]];
  }
  size_t null = text.find(char16_t(0));
  if (null != Text::npos) text.resize(null);
  return true;
}

// Lines end at CR LF, CR or LF; a line end after the last line adds no
// empty line.
inline std::vector<Text> Zeilen(const Text& text) {
  std::vector<Text> zeilen;
  Text z;
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c == 0x0D || c == 0x0A) {
      zeilen.push_back(z);
      z.clear();
      if (c == 0x0D && i + 1 < text.size() && text[i + 1] == 0x0A) ++i;
      ++i;
      continue;
    }
    z += c;
    ++i;
  }
  if (!z.empty()) zeilen.push_back(z);
  return zeilen;
}

inline Text Tausenderpunkte(uint64_t n) {
  std::string t = std::to_string(n);
  size_t g = (t.size() - 1) / 3;
  for (size_t k = 1; k <= g; ++k) t.insert(t.size() - 4 * k + 1, ".");
  return Text(t.begin(), t.end());
}

// The log lines of the scan, as texts without their line ends.
inline std::vector<Text> Suche(const std::vector<Text>& zeilen, char16_t auf, char16_t zu) {
  std::vector<Text> log;
  bool offen = false;
  Wortanfaenge w;
  for (size_t i = 0; i < zeilen.size(); ++i) {
    const Text& z = zeilen[i];
    for (size_t p = 1; p <= z.size(); ++p) {
      char16_t c = z[p - 1];
      if (c != auf && c != zu) continue;
      if (!offen && c == auf) {
        offen = true;
        continue;
      }
      if (offen && c == zu) {
        offen = false;
        continue;
      }
      char16_t gefunden = c == auf ? auf : zu, statt = c == auf ? zu : auf;
      log.push_back(u"Zeile " + Tausenderpunkte(i + 1) + u", Spalte " + Tausenderpunkte(p) +
                    u": \"" + Text(1, gefunden) + u"\" statt \"" + Text(1, statt) +
                    u"\" gefunden: \"" + Fundstelle(z, p, w) + u"\"");
    }
  }
  if (offen)
    log.push_back(u"\"" + Text(1, auf) + u"\" am Ende gefunden ohne abschließendes \"" +
                  Text(1, zu) + u"\"!");
  return log;
}

// ---- arguments ----

// The Windows command line after the program's name, by the runtime's
// rules: separators U+0001..U+0020, quotation marks group, no escapes.
inline std::vector<Text> Kommandozeile(const Text& zeile) {
  auto trenner = [](char16_t c) { return c >= 1 && c <= 0x20; };
  // A U+0000 ends the command line.
  Text z = zeile.substr(0, zeile.find(char16_t(0)));
  std::vector<Text> args;
  size_t i = 0;
  bool erstes = true;
  for (;;) {
    for (;;) {
      while (i < z.size() && trenner(z[i])) ++i;
      if (i + 1 < z.size() && z[i] == u'"' && z[i + 1] == u'"') {
        i += 2;
        continue;
      }
      break;
    }
    if (i >= z.size()) break;
    Text a;
    bool inQuote = false;
    while (i < z.size()) {
      char16_t c = z[i];
      if (c == u'"') {
        inQuote = !inQuote;
        ++i;
        continue;
      }
      if (!inQuote && trenner(c)) break;
      a += c;
      ++i;
    }
    if (erstes) {
      erstes = false;
      continue;
    }
    if (a.empty()) break;
    args.push_back(a);
  }
  return args;
}

struct Zerlegung {
  std::vector<Text> dateien, parameter;
};

template <class Gross>
void Ablegen(Text& stueck, bool schalter, bool gbs, Gross gross, Zerlegung& z) {
  Text t = Trimmen(stueck);
  stueck.clear();
  if (t.empty()) return;
  if (!schalter) {
    z.dateien.push_back(t);
    return;
  }
  if (gbs && t.size() > 1) t[1] = gross(t[1]);
  z.parameter.push_back(t);
}

template <class Gross>
Zerlegung Zerlegen(const std::vector<Text>& args, const bool* zeichen, bool gbs, Gross gross) {
  Zerlegung z;
  for (const Text& a : args) {
    Text stueck;
    bool schalter = false;
    for (char16_t c : a) {
      if (c <= 0xFF && zeichen[c]) {
        Ablegen(stueck, schalter, gbs, gross, z);
        schalter = true;
      }
      stueck += c;
    }
    Ablegen(stueck, schalter, gbs, gross, z);
  }
  return z;
}

template <class Gross>
Zerlegung Posix(const std::vector<Text>& args, bool gbs, Gross gross) {
  Zerlegung z;
  bool schalterMoeglich = true;
  for (const Text& a : args) {
    Text t = Trimmen(a);
    if (schalterMoeglich && t == u"--") {  // blanks around it count as trimmed away
      schalterMoeglich = false;
      continue;
    }
    if (t.empty()) continue;
    if (schalterMoeglich && t.size() > 1 && t[0] == u'-') {
      if (gbs) t[1] = gross(t[1]);
      z.parameter.push_back(t);
    } else {
      z.dateien.push_back(t);
    }
  }
  return z;
}

// Every entry is a piece of the arguments: found in order, entry after
// entry, in the concatenated arguments, with a separator position between
// arguments so that no entry spans two of them. `gross` allows the second
// unit of a switch to be the upper-case form of the unit there.
template <class Gross>
void PruefeReihenfolge(const std::vector<Text>& eintraege, const std::vector<Text>& args,
                       bool schalter, Gross gross) {
  size_t arg = 0, pos = 0;
  for (const Text& e : eintraege) {
    PRUEFE(IstGetrimmt(e));
    bool gefunden = false;
    while (!gefunden && arg < args.size()) {
      const Text& a = args[arg];
      for (size_t s = pos; s + e.size() <= a.size(); ++s) {
        bool gleich = true;
        for (size_t k = 0; k < e.size() && gleich; ++k)
          gleich = a[s + k] == e[k] || (schalter && k == 1 && gross(a[s + k]) == e[k]);
        if (gleich) {
          pos = s + e.size();
          gefunden = true;
          break;
        }
      }
      if (!gefunden) {
        ++arg;
        pos = 0;
      }
    }
    PRUEFE(gefunden);
  }
}

}  // namespace referenz
