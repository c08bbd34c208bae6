// Encodings of the file under check and of the log file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "ZkText.h"
#include "ZkUtf8.h"

namespace zk {

// The processor keeps the low byte of a number first: UTF-16 LE is its own
// order of units.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kKleinEndig = false;
#else
constexpr bool kKleinEndig = true;
#endif

// How a file without a byte-order mark is decoded: as UTF-8 (every invalid
// sequence one U+FFFD), or byte by byte through a single-byte code page.
struct Systemcodepage {
  bool istUtf8 = true;
  std::array<char16_t, 256> tabelle{};  // byte -> code unit, when !istUtf8

  static Systemcodepage Utf8() { return Systemcodepage{}; }
  static Systemcodepage Einzelbyte(const std::array<char16_t, 256>& t) {
    Systemcodepage cp;
    cp.istUtf8 = false;
    cp.tabelle = t;
    return cp;
  }
};

// The code page 1252 as a table (byte -> code unit); the five bytes the code
// page leaves open map to the C1 control of the same value.
const std::array<char16_t, 256>& Tabelle1252();

// Encodes texts for the log file.
class Logkodierer {
 public:
  virtual ~Logkodierer() = default;
  // Bytes at the start of the file (a byte-order mark or nothing).
  virtual std::string Vorspann() const = 0;
  // Appends the encoding of s. ASCII must encode to itself.
  virtual void Anhaengen(const char16_t* s, size_t n, std::string& aus) const = 0;
};

// UTF-8 with the UTF-8 byte-order mark; a lone surrogate becomes U+FFFD.
class Utf8Logkodierer : public Logkodierer {
 public:
  std::string Vorspann() const override { return "\xEF\xBB\xBF"; }
  void Anhaengen(const char16_t* s, size_t n, std::string& aus) const override;
};

// Streaming UTF-8 decoding by the rule of maximal subparts. In strict mode
// the first invalid sequence makes Dekodiere return false.
class Utf8Dekodierer {
 public:
  explicit Utf8Dekodierer(bool streng) : FStreng(streng) {}
  // Decodes n bytes, appending code units to `aus`. A sequence cut off at the
  // end of the bytes is kept for the next call. False on a strict failure.
  // An `aus` that also takes an unsigned is given the bytes each unit stands
  // for: those of its sequence (or maximal subpart), all on the first unit
  // of a surrogate pair and none on the second; one that also takes a bool
  // learns whether the unit stands for an invalid sequence (a U+FFFD that is
  // not in the text).
  template <class Ausgabe>
  bool Dekodiere(const uint8_t* p, size_t n, Ausgabe&& aus);
  // End of input: a pending cut-off sequence gives one U+FFFD, or in strict
  // mode false.
  template <class Ausgabe>
  bool Abschliessen(Ausgabe&& aus);
  // Strict mode: checks n bytes without decoding them, much faster than
  // Dekodiere; a sequence cut off at the end is kept for the next call.
  // False at the first invalid sequence. The whole sequences between are
  // checked by `ganz` (the block method's IstUtf8, or IstUtf8Skalar).
  bool Pruefe(const uint8_t* p, size_t n, Utf8PruefFn ganz);

 private:
  // Completes a sequence cut off by the previous call; returns the bytes of
  // p used, or kUngueltig on a strict failure.
  template <class Ausgabe>
  size_t RestVervollstaendigen(const uint8_t* p, size_t n, Ausgabe& aus);
  static constexpr size_t kUngueltig = static_cast<size_t>(-1);

  bool FStreng;
  uint8_t FRest[4] = {};
  size_t FRestLaenge = 0;
};

// The number of UTF-16 code units that the bytes decode to (maximal
// subparts). The bytes must begin at a sequence boundary and the sequence
// after them must not continue one of them (true before an ASCII byte).
uint64_t Utf8Einheiten(const uint8_t* p, size_t n);

// Decodes a complete piece of UTF-8 (maximal subparts) and appends the units.
// The UTF-16 unit of the two bytes at p, little-endian (`le`) or big-endian.
inline char16_t Utf16Einheit(const uint8_t* p, bool le) {
  return static_cast<char16_t>(le ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]);
}

void Utf8NachUtf16(const uint8_t* p, size_t n, Text& aus);

// ---- implementation of the templates ----

namespace detail {
// One unit standing for `bytes` bytes of the input (`ungueltig`: of an
// invalid sequence, whose bytes are at `folge`).
template <class Ausgabe>
inline void Einheit(Ausgabe& aus, char16_t c, unsigned bytes, bool ungueltig = false,
                    const uint8_t* folge = nullptr) {
  if constexpr (std::is_invocable_v<Ausgabe&, char16_t, unsigned, bool, const uint8_t*>)
    aus(c, bytes, ungueltig, folge);
  else if constexpr (std::is_invocable_v<Ausgabe&, char16_t, unsigned, bool>)
    aus(c, bytes, ungueltig);
  else if constexpr (std::is_invocable_v<Ausgabe&, char16_t, unsigned>)
    aus(c, bytes);
  else
    aus(c);
}

template <class Ausgabe>
inline void Einheiten(char32_t cp, Ausgabe& aus, size_t bytes, bool ungueltig,
                      const uint8_t* folge) {
  const unsigned b = static_cast<unsigned>(bytes);
  if (cp >= 0x10000) {
    Einheit(aus, static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), b);
    Einheit(aus, static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), 0);
  } else {
    Einheit(aus, static_cast<char16_t>(cp), b, ungueltig, folge);
  }
}
}  // namespace detail

template <class Ausgabe>
size_t Utf8Dekodierer::RestVervollstaendigen(const uint8_t* p, size_t n, Ausgabe& aus) {
  size_t i = 0;
  char32_t cp;
  bool ungueltig;
  while (FRestLaenge > 0 && i < n) {
    FRest[FRestLaenge++] = p[i++];
    size_t l = detail::Folge(FRest, FRestLaenge, false, &cp, &ungueltig);
    if (l == 0) continue;
    if (ungueltig && FStreng) return kUngueltig;
    detail::Einheiten(cp, aus, l, ungueltig, FRest);
    // Bytes of the kept piece after the consumed ones are decoded afresh.
    size_t uebrig = FRestLaenge - l;
    FRestLaenge = 0;
    i -= uebrig;
  }
  return i;
}

template <class Ausgabe>
bool Utf8Dekodierer::Dekodiere(const uint8_t* p, size_t n, Ausgabe&& aus) {
  char32_t cp;
  bool ungueltig;
  size_t i = RestVervollstaendigen(p, n, aus);
  if (i == kUngueltig) return false;
  while (i < n) {
    if (p[i] < 0x80) {
      detail::Einheit(aus, static_cast<char16_t>(p[i++]), 1);
      continue;
    }
    size_t l = detail::Folge(p + i, n - i, false, &cp, &ungueltig);
    if (l == 0) {
      for (; i < n; ++i) FRest[FRestLaenge++] = p[i];
      break;
    }
    if (ungueltig && FStreng) return false;
    detail::Einheiten(cp, aus, l, ungueltig, p + i);
    i += l;
  }
  return true;
}

template <class Ausgabe>
bool Utf8Dekodierer::Abschliessen(Ausgabe&& aus) {
  size_t i = 0;
  while (i < FRestLaenge) {
    char32_t cp;
    bool ungueltig;
    size_t l = detail::Folge(FRest + i, FRestLaenge - i, true, &cp, &ungueltig);
    if (ungueltig && FStreng) return false;
    detail::Einheiten(cp, aus, l, ungueltig, FRest + i);
    i += l;
  }
  FRestLaenge = 0;
  return true;
}

}  // namespace zk
