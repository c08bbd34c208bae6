// The kind of a file's text, told by its first bytes: how it is decoded and
// whether the scan runs on its bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../Ausgabe/Befundsenke.h"
#include "../Ausgabe/Paarsatz.h"
#include "../Blockverfahren/Blockverfahren.h"
#include "../ZkUtils/ZkKodierung.h"

namespace zk {

// How the text of the file was recognised.
enum class Quelle { Utf8Tolerant, Utf8Streng, Einzelbyte, Utf16LE, Utf16BE };

// The kind of a file's text, told by its first bytes.
struct Textart {
  Quelle quelle = Quelle::Utf8Tolerant;
  size_t marke = 0;  // the bytes of the byte-order mark
  // The scan runs on the file's bytes themselves, for these two bytes;
  // otherwise on decoded UTF-16.
  bool byteweise = false;
  uint8_t auf = 0, zu = 0;
};
// The characters of several pairs as the units of the scan: bytes of an
// ASCII-compatible file, or UTF-16 code units.
template <class E>
struct Satzzeichen {
  E auf[Paarsatz::kHoechstens] = {};
  E zu[Paarsatz::kHoechstens] = {};
  size_t anzahl = 0;
  bool verschachtelt = false;
};
// Which pair a unit opens or closes, of the pairs `zeichen` (-1: none):
// units below 256 by table, others in a short list; and which units a scan
// for them stops at (the pair characters, LF, CR and U+0000).
template <class E>
class Satzklassen {
 public:
  static constexpr int kKeines = -1;
  explicit Satzklassen(const Satzzeichen<E>& zeichen) {
    for (int c = 0; c < 256; ++c) FAuf[c] = FZu[c] = kKeines;
    for (size_t k = 0; k < zeichen.anzahl; ++k) {
      Merken(zeichen.auf[k], k, FAuf, FAufHoch);
      Merken(zeichen.zu[k], k, FZu, FZuHoch);
    }
    FEreignis[0x0A] = FEreignis[0x0D] = FEreignis[0] = true;
    auto gesucht = [&](E c) { FGesucht[FGesuchtZahl++] = c; };
    for (E c : {E{0x0A}, E{0x0D}, E{0}}) gesucht(c);
    for (size_t k = 0; k < zeichen.anzahl; ++k) {
      FAufIndex[k] = FGesuchtZahl;
      gesucht(zeichen.auf[k]);
      FZuIndex[k] = FAufIndex[k];
      if (zeichen.zu[k] != zeichen.auf[k]) FZuIndex[k] = FGesuchtZahl, gesucht(zeichen.zu[k]);
    }
  }
  // The masks of `bloecke` blocks of 64 units at p: the units the scan
  // stops at, by the block method in use.
  void Masken(const E* p, size_t bloecke, uint64_t* masken) const {
    FSatz(p, bloecke, FGesucht, FGesuchtZahl, masken);
  }
  // The masks of LF, CR, U+0000 and each pair character apart among the 64
  // units at p (masken: room for Einzelne() of them); the pair's places in
  // it: AufIndex, ZuIndex (the same for a pair of one character twice).
  void Einzelmasken(const E* p, uint64_t* masken) const {
    FEinzeln(p, FGesucht, FGesuchtZahl, masken);
  }
  size_t Einzelne() const { return FGesuchtZahl; }
  size_t AufIndex(size_t k) const { return FAufIndex[k]; }
  size_t ZuIndex(size_t k) const { return FZuIndex[k]; }
  // The same for the pair characters alone.
  void Paarmasken(const E* p, size_t bloecke, uint64_t* masken) const {
    FSatz(p, bloecke, FGesucht + 3, FGesuchtZahl - 3, masken);
  }
  // The first index in [i, ende) of b whose unit the scan stops at, or ende.
  size_t Naechstes(const E* b, size_t i, size_t ende) const {
    for (; i + 64 <= ende; i += 64) {
      uint64_t m;
      Masken(b + i, 1, &m);
      if (m) return i + static_cast<size_t>(__builtin_ctzll(m));
    }
    while (i < ende && !Ereignis(b[i])) ++i;
    return i;
  }
  int Auf(E c) const { return Suche(c, FAuf, FAufHoch); }
  int Zu(E c) const { return Suche(c, FZu, FZuHoch); }
  bool Ereignis(E c) const {
    if (static_cast<uint32_t>(c) < 256) return FEreignis[static_cast<uint32_t>(c)];
    return (FAufHoch.anzahl | FZuHoch.anzahl) != 0 &&
           (Suche(c, FAuf, FAufHoch) != kKeines || Suche(c, FZu, FZuHoch) != kKeines);
  }

 private:
  struct Hoch {
    E c[Paarsatz::kHoechstens] = {};
    int8_t paar[Paarsatz::kHoechstens] = {};
    size_t anzahl = 0;
  };
  void Merken(E c, size_t k, int8_t (&niedrig)[256], Hoch& hoch) {
    if (static_cast<uint32_t>(c) < 256) {
      niedrig[static_cast<uint32_t>(c)] = static_cast<int8_t>(k);
      FEreignis[static_cast<uint32_t>(c)] = true;
    } else {
      hoch.c[hoch.anzahl] = c;
      hoch.paar[hoch.anzahl++] = static_cast<int8_t>(k);
    }
  }
  static int Suche(E c, const int8_t (&niedrig)[256], const Hoch& hoch) {
    if (static_cast<uint32_t>(c) < 256) return niedrig[static_cast<uint32_t>(c)];
    for (size_t j = 0; j < hoch.anzahl; ++j)
      if (hoch.c[j] == c) return hoch.paar[j];
    return kKeines;
  }
  int8_t FAuf[256], FZu[256];
  Hoch FAufHoch, FZuHoch;
  bool FEreignis[256] = {};
  // The units the scan stops at, looked for by the block method in use.
  const SatzFn<E> FSatz = Blockfunktionen().Fuer<E>().satz;
  const EinzelnFn<E> FEinzeln = Blockfunktionen().Fuer<E>().einzeln;
  size_t FAufIndex[Paarsatz::kHoechstens] = {}, FZuIndex[Paarsatz::kHoechstens] = {};
  E FGesucht[kSatzeinheiten] = {};
  size_t FGesuchtZahl = 0;
};

// The pairs of `satz` as UTF-16 code units.
Satzzeichen<char16_t> SatzEinheiten(const Paarsatz& satz);
// The same as bytes of a text of the kind `art`: false where one of them is
// no single byte of it (the scan then runs on decoded UTF-16).
bool SatzBytes(const Textart& art, const Paarsatz& satz, const Systemcodepage& cp,
               Satzzeichen<uint8_t>& bytes);

// Throws the ELadefehler of a text that cannot be decoded.
[[noreturn]] void UngueltigeZeichen();

// From the first n bytes of the file (at least three where there are).
Textart ErkenneTextart(const uint8_t* p, size_t n, char16_t auf, char16_t zu,
                       const Systemcodepage& cp);

// Why a file with a UTF-8 mark does not load: the byte of its first invalid
// UTF-8 sequence after the mark, read again by `leser`; the file's end when
// there is none.
uint64_t ErsteUngueltigeFolge(Nachleser& leser);

}  // namespace zk
