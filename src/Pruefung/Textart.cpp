// The kind of a file's text, told by its first bytes.
#include "Textart.h"

#include <cstring>
#include <vector>

#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkFehler.h"

namespace zk {

void UngueltigeZeichen() { throw EUngueltigeZeichen(); }

namespace {

// The byte that stands for character c in a text from `quelle` read as
// bytes, or -1: in UTF-8 an ASCII character; in a single-byte code page
// the only byte it has, where bytes below 0x80 are ASCII and no other byte
// gives a unit that ends a line or a word.
int EinByte(char16_t c, Quelle quelle, const Systemcodepage& cp) {
  if (quelle == Quelle::Utf8Streng || quelle == Quelle::Utf8Tolerant) return c < 0x80 ? c : -1;
  if (quelle != Quelle::Einzelbyte) return -1;
  bool asciiTreu = true;
  for (int b = 0; b < 256; ++b)
    asciiTreu = asciiTreu && (b < 0x80 ? cp.tabelle[b] == b : cp.tabelle[b] > kBlank);
  int byte = -1, n = 0;
  for (int b = 0; b < 256; ++b)
    if (cp.tabelle[b] == c) byte = b, ++n;
  return asciiTreu && n == 1 ? byte : -1;
}

}  // namespace

Satzzeichen<char16_t> SatzEinheiten(const Paarsatz& satz) {
  Satzzeichen<char16_t> s;
  s.anzahl = satz.anzahl;
  s.verschachtelt = satz.verschachtelt;
  for (size_t k = 0; k < satz.anzahl; ++k) {
    s.auf[k] = satz[k].auf;
    s.zu[k] = satz[k].zu;
  }
  return s;
}

bool SatzBytes(const Textart& art, const Paarsatz& satz, const Systemcodepage& cp,
               Satzzeichen<uint8_t>& bytes) {
  bytes.anzahl = satz.anzahl;
  bytes.verschachtelt = satz.verschachtelt;
  for (size_t k = 0; k < satz.anzahl; ++k) {
    const int a = EinByte(satz[k].auf, art.quelle, cp), z = EinByte(satz[k].zu, art.quelle, cp);
    if (a < 0 || z < 0) return false;
    bytes.auf[k] = static_cast<uint8_t>(a);
    bytes.zu[k] = static_cast<uint8_t>(z);
  }
  return true;
}

Textart ErkenneTextart(const uint8_t* p, size_t n, char16_t aufZeichen, char16_t zuZeichen,
                       const Systemcodepage& cp) {
  Textart art;
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    art.quelle = Quelle::Utf8Streng;
    art.marke = 3;
  } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    art.quelle = Quelle::Utf16LE;
    art.marke = 2;
  } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    art.quelle = Quelle::Utf16BE;
    art.marke = 2;
  } else {
    art.quelle = cp.istUtf8 ? Quelle::Utf8Tolerant : Quelle::Einzelbyte;
  }
  // The scan runs on the bytes themselves when both characters are single
  // bytes of an ASCII-compatible encoding; otherwise on decoded UTF-16.
  int auf = -1, zu = -1;
  if (art.quelle == Quelle::Utf8Streng || art.quelle == Quelle::Utf8Tolerant) {
    if (aufZeichen < 0x80) auf = aufZeichen;
    if (zuZeichen < 0x80) zu = zuZeichen;
  } else if (art.quelle == Quelle::Einzelbyte) {
    // Bytes below 0x80 must be ASCII, and no other byte may give a unit that
    // ends a line or a word.
    bool asciiTreu = true;
    for (int b = 0; b < 256; ++b)
      asciiTreu = asciiTreu && (b < 0x80 ? cp.tabelle[b] == b : cp.tabelle[b] > kBlank);
    int nAuf = 0, nZu = 0;
    for (int b = 0; b < 256; ++b) {
      if (cp.tabelle[b] == aufZeichen) auf = b, ++nAuf;
      if (cp.tabelle[b] == zuZeichen) zu = b, ++nZu;
    }
    if (!asciiTreu || nAuf != 1 || nZu != 1) auf = zu = -1;
  }
  art.byteweise = auf >= 0 && zu >= 0;
  if (art.byteweise) {
    art.auf = static_cast<uint8_t>(auf);
    art.zu = static_cast<uint8_t>(zu);
  }
  return art;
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
