// The kind of a file's text, told by its first bytes: how it is decoded and
// whether the scan runs on its bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../Ausgabe/Befundsenke.h"
#include "../Ausgabe/Paarsatz.h"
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
