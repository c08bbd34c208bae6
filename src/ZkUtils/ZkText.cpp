/*
 * Trims, splits and fills UTF-16 texts and converts them to and from UTF-8. Both ways out of
 * UTF-16 run through JeZeichen, which joins surrogate pairs and leaves the handling of lone
 * surrogates to its caller. The way in checks each sequence with GueltigeFolge and keeps a byte
 * that fits none as a lone low surrogate, which AnhaengenBytesVerlustfrei turns back into that
 * byte. The functions share no state.
 */
#include "ZkText.h"

namespace zk {

// Cuts units up to 0x20, so control characters go as well as spaces; a text of nothing else comes
// back empty.
Text Trimmen(const Text& s) {
  size_t a = 0, e = s.size();
  while (a < e && s[a] <= 0x20) ++a;
  while (e > a && s[e - 1] <= 0x20) --e;
  return s.substr(a, e - a);
}

// Index where the file name starts. Each character of trenner counts as a separator by itself;
// without one in the path the name starts at 0.
static size_t LetzterTrenner(const Text& pfad, const Text& trenner) {
  size_t pos = pfad.find_last_of(trenner);
  return pos == Text::npos ? 0 : pos + 1;
}

Text DateinameVonPfad(const Text& pfad, const Text& trenner) {
  return pfad.substr(LetzterTrenner(pfad, trenner));
}

Text AendereEndung(const Text& pfad, const Text& endung, const Text& trenner) {
  size_t name = LetzterTrenner(pfad, trenner);
  size_t punkt = pfad.rfind(u'.');
  // A dot before the name belongs to a folder: "a.b/c" with ".txt" becomes "a.b/c.txt". As endung
  // replaces the dot too, it has to bring its own.
  if (punkt == Text::npos || punkt < name) return pfad + endung;
  return pfad.substr(0, punkt) + endung;
}

Text Formatiere(const Text& format, std::initializer_list<Text> werte) {
  Text aus;
  aus.reserve(format.size() + 64);
  auto wert = werte.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // Inserted values are not scanned again, so a "%s" inside one stays. Once the values run out,
    // further "%s" are copied as they stand; surplus values are dropped.
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' &&
        wert != werte.end()) {
      aus += *wert++;
      ++i;
    } else {
      aus += format[i];
    }
  }
  return aus;
}

static void AnhaengenCodepunkt(char32_t c, std::string& aus) {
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
}

// Walks UTF-16 units; calls f(codepoint) for each pair or single unit and
// g(unit) for each lone surrogate.
template <class F, class G>
static void JeZeichen(const char16_t* s, size_t n, F f, G g) {
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      f(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      g(c);
    } else {
      f(c);
    }
  }
}

void AnhaengenUtf8(const char16_t* s, size_t n, std::string& aus) {
  JeZeichen(
      s, n, [&](char32_t c) { AnhaengenCodepunkt(c, aus); },
      [&](char16_t) { AnhaengenCodepunkt(0xFFFD, aus); });
}

std::string NachUtf8(const Text& s) {
  std::string aus;
  aus.reserve(s.size());
  AnhaengenUtf8(s.data(), s.size(), aus);
  return aus;
}

// Length of the valid UTF-8 sequence at p (1..4), or 0 when the bytes there
// do not form one (overlong forms, surrogates, values above U+10FFFF and
// cut-off sequences are not valid). *cp receives the value.
static size_t GueltigeFolge(const unsigned char* p, size_t n, char32_t* cp) {
  // Reads p[0] unchecked, so n must be at least 1.
  unsigned char b = p[0];
  if (b < 0x80) { *cp = b; return 1; }
  size_t laenge;
  char32_t wert, minimum;
  if (b >= 0xC2 && b <= 0xDF) { laenge = 2; wert = b & 0x1F; minimum = 0x80; }
  else if (b >= 0xE0 && b <= 0xEF) { laenge = 3; wert = b & 0x0F; minimum = 0x800; }
  else if (b >= 0xF0 && b <= 0xF4) { laenge = 4; wert = b & 0x07; minimum = 0x10000; }
  else return 0;
  if (n < laenge) return 0;
  for (size_t k = 1; k < laenge; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    wert = (wert << 6) | (p[k] & 0x3F);
  }
  // The lead byte alone does not rule out every overlong form: E0 80 80 gives 0, below the minimum
  // 0x800.
  if (wert < minimum || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return 0;
  *cp = wert;
  return laenge;
}

Text AusBytesVerlustfrei(const std::string& bytes) {
  Text aus;
  aus.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    char32_t cp;
    size_t l = GueltigeFolge(p + i, n - i, &cp);
    if (l == 0) {
      // ASCII always passes, so a failing byte is 0x80 or more and lands in DC80..DCFF: 0xFF
      // becomes DCFF. Valid UTF-8 never yields these alone, which keeps the way back unambiguous.
      aus += static_cast<char16_t>(0xDC00 + p[i]);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
      aus += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      aus += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      aus += static_cast<char16_t>(cp);
    }
    i += l;
  }
  return aus;
}

std::string NachBytesVerlustfrei(const Text& s) {
  std::string aus;
  aus.reserve(s.size());
  AnhaengenBytesVerlustfrei(s, aus);
  return aus;
}

void AnhaengenBytesVerlustfrei(const Text& s, std::string& aus) {
  JeZeichen(
      s.data(), s.size(), [&](char32_t c) { AnhaengenCodepunkt(c, aus); },
      [&](char16_t c) {
        // Other lone surrogates stand for no byte and become U+FFFD.
        if (c >= 0xDC80 && c <= 0xDCFF)
          aus += static_cast<char>(c - 0xDC00);
        else
          AnhaengenCodepunkt(0xFFFD, aus);
      });
}

Text T(const char* utf8) { return AusBytesVerlustfrei(utf8); }

}  // namespace zk
