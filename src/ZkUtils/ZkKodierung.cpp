#include "ZkKodierung.h"

#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZK_X86 1
#include <immintrin.h>
#endif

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
    for (int k = 0; k < 32; ++k) t[0x80 + k] = oben[k];
    return t;
  }();
  return tabelle;
}

void Utf8Logkodierer::Anhaengen(const char16_t* s, size_t n, std::string& aus) const {
  AnhaengenUtf8(s, n, aus);
}

namespace {

// True when none of the 8 bytes at p has its high bit set.
inline bool AchtAscii(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return (w & 0x8080808080808080ull) == 0;
}

bool IstUtf8Skalar(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    while (i + 8 <= n && AchtAscii(p + i)) i += 8;
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    bool ungueltig;
    i += detail::Folge(p + i, n - i, true, &cp, &ungueltig);
    if (ungueltig) return false;
  }
  return true;
}

#ifdef ZK_X86
// The check of 32 bytes at a time after the table method: three lookups by
// the nibbles of a byte and its predecessor name every fault of a pair of
// bytes; the bytes two and three back tell where two continuation bytes in
// a row are right.
enum : uint8_t {
  kZuKurz = 1 << 0,         // lead byte or ASCII followed by a lead byte or ASCII
  kZuLang = 1 << 1,         // ASCII followed by a continuation byte
  kUeberlang3 = 1 << 2,     // E0 80..9F
  kZuGross = 1 << 3,        // F4 90..BF, F5..FF 90..BF
  kSurrogat = 1 << 4,       // ED A0..BF
  kUeberlang2 = 1 << 5,     // C0, C1
  kZuGross1000 = 1 << 6,    // F5..FF 80..8F
  kUeberlang4 = 1 << 6,     // F0 80..8F
  kZweiFolge = 1 << 7,      // two continuation bytes
  kImmer = kZuKurz | kZuLang | kZweiFolge,
};

template <int N>
__attribute__((target("avx2"))) inline __m256i Vorige(__m256i x, __m256i vorher) {
  return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(vorher, x, 0x21), 16 - N);
}

__attribute__((target("avx2"))) inline __m256i Tabelle(uint8_t a0, uint8_t a1, uint8_t a2,
                                                      uint8_t a3, uint8_t a4, uint8_t a5,
                                                      uint8_t a6, uint8_t a7, uint8_t a8,
                                                      uint8_t a9, uint8_t a10, uint8_t a11,
                                                      uint8_t a12, uint8_t a13, uint8_t a14,
                                                      uint8_t a15) {
  const __m128i t = _mm_setr_epi8(
      static_cast<char>(a0), static_cast<char>(a1), static_cast<char>(a2),
      static_cast<char>(a3), static_cast<char>(a4), static_cast<char>(a5),
      static_cast<char>(a6), static_cast<char>(a7), static_cast<char>(a8),
      static_cast<char>(a9), static_cast<char>(a10), static_cast<char>(a11),
      static_cast<char>(a12), static_cast<char>(a13), static_cast<char>(a14),
      static_cast<char>(a15));
  return _mm256_broadcastsi128_si256(t);
}

struct Utf8Tabellen {
  __m256i hoch1, tief1, hoch2, nibble, grenze, e0, f0, hochbit;
};

// The faults of the 32 bytes x, whose predecessor block was `vorher`.
__attribute__((target("avx2"))) inline __m256i Utf8Fehler(const Utf8Tabellen& t, __m256i x,
                                                         __m256i vorher) {
  const __m256i v1 = Vorige<1>(x, vorher), v2 = Vorige<2>(x, vorher), v3 = Vorige<3>(x, vorher);
  const __m256i b1h =
      _mm256_shuffle_epi8(t.hoch1, _mm256_and_si256(_mm256_srli_epi16(v1, 4), t.nibble));
  const __m256i b1t = _mm256_shuffle_epi8(t.tief1, _mm256_and_si256(v1, t.nibble));
  const __m256i b2h =
      _mm256_shuffle_epi8(t.hoch2, _mm256_and_si256(_mm256_srli_epi16(x, 4), t.nibble));
  const __m256i paar = _mm256_and_si256(_mm256_and_si256(b1h, b1t), b2h);
  // Third and fourth bytes of a sequence: two back an E_ or F_, three back an F_.
  const __m256i muss = _mm256_and_si256(
      _mm256_or_si256(_mm256_subs_epu8(v2, t.e0), _mm256_subs_epu8(v3, t.f0)), t.hochbit);
  return _mm256_xor_si256(muss, paar);
}

__attribute__((target("avx2"))) bool IstUtf8Avx2(const uint8_t* p, size_t n) {
  Utf8Tabellen t;
  t.hoch1 = Tabelle(
      kZuLang, kZuLang, kZuLang, kZuLang, kZuLang, kZuLang, kZuLang, kZuLang,   // 0_______
      kZweiFolge, kZweiFolge, kZweiFolge, kZweiFolge,                           // 10______
      kZuKurz | kUeberlang2,                                                    // 1100____
      kZuKurz,                                                                  // 1101____
      kZuKurz | kUeberlang3 | kSurrogat,                                        // 1110____
      kZuKurz | kZuGross | kZuGross1000 | kUeberlang4);                         // 1111____
  const uint8_t gross = kImmer | kZuGross | kZuGross1000;
  t.tief1 = Tabelle(
      kImmer | kUeberlang3 | kUeberlang2 | kUeberlang4,  // ____0000
      kImmer | kUeberlang2,                              // ____0001
      kImmer, kImmer,                                    // ____001_
      kImmer | kZuGross,                                 // ____0100
      gross, gross, gross,                               // ____0101, ____011_
      gross, gross, gross, gross, gross,                 // ____1000 to ____1100
      gross | kSurrogat,                                 // ____1101
      gross, gross);
  const uint8_t folge = kZuLang | kUeberlang2 | kZweiFolge;
  t.hoch2 = Tabelle(
      kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz, kZuKurz,  // 0_______
      folge | kUeberlang3 | kZuGross1000 | kUeberlang4,                        // 1000____
      folge | kUeberlang3 | kZuGross,                                          // 1001____
      folge | kSurrogat | kZuGross, folge | kSurrogat | kZuGross,              // 101_____
      kZuKurz, kZuKurz, kZuKurz, kZuKurz);                                     // 11______
  t.nibble = _mm256_set1_epi8(0x0F);
  // The last three bytes of a block: leads whose sequence goes on beyond it.
  t.grenze = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
      -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF), static_cast<char>(0xDF),
      static_cast<char>(0xBF));
  t.e0 = _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80));
  t.f0 = _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80));
  t.hochbit = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i fehler = _mm256_setzero_si256(), vorher = _mm256_setzero_si256(),
          offen = _mm256_setzero_si256();
  alignas(32) uint8_t rest[64];
  // 64 bytes at a time; the ASCII test for both halves at once, so that text
  // with a letter beyond ASCII here and there takes no unforeseen branch.
  for (size_t i = 0; i < n; i += 64) {
    __m256i x0, x1;
    if (i + 64 <= n) {
      x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
    } else {
      std::memset(rest, 0, sizeof rest);
      std::memcpy(rest, p + i, n - i);
      x0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(rest));
      x1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(rest + 32));
    }
    if (_mm256_movemask_epi8(_mm256_or_si256(x0, x1)) == 0) {
      fehler = _mm256_or_si256(fehler, offen);
      offen = _mm256_setzero_si256();
      vorher = x1;
      continue;
    }
    fehler = _mm256_or_si256(fehler, Utf8Fehler(t, x0, vorher));
    fehler = _mm256_or_si256(fehler, Utf8Fehler(t, x1, x0));
    offen = _mm256_subs_epu8(x1, t.grenze);
    vorher = x1;
  }
  fehler = _mm256_or_si256(fehler, offen);
  return _mm256_testz_si256(fehler, fehler) != 0;
}

bool HatAvx2() {
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
}
#endif

}  // namespace

bool IstUtf8(const uint8_t* p, size_t n) {
#ifdef ZK_X86
  if (n >= 64 && HatAvx2()) return IstUtf8Avx2(p, n);
#endif
  return IstUtf8Skalar(p, n);
}

bool Utf8Dekodierer::Pruefe(const uint8_t* p, size_t n) {
  auto nichts = [](char16_t) {};
  size_t i = RestVervollstaendigen(p, n, nichts);
  if (i == kUngueltig) return false;
  if (i >= n) return true;
  // A sequence that the end of the bytes cuts off is kept.
  size_t schnitt = n;
  for (size_t k = 1; k <= 3 && k <= n - i; ++k) {
    uint8_t b = p[n - k];
    if (b < 0x80) break;
    if (b >= 0xC0) {
      size_t laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (laenge > k) schnitt = n - k;
      break;
    }
  }
  if (!IstUtf8(p + i, schnitt - i)) return false;
  for (i = schnitt; i < n;) {
    char32_t cp;
    bool ungueltig;
    size_t l = detail::Folge(p + i, n - i, false, &cp, &ungueltig);
    if (l == 0) {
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
  d.Abschliessen(an);
}

}  // namespace zk
