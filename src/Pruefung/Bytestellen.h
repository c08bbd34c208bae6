// The byte map of the scan: where the units of its buffer stand in the file,
// so that the file can be read again (Bytekarte), also when they stand for
// different numbers of bytes (UTF-8 decoded into UTF-16: Bytestellen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zk {

// The bytes of each unit of the buffer, beside it and moved with it, and the
// byte of every 64th. The places before the buffer that are still needed
// keep their bytes when the buffer moves on. All of it grows with the buffer
// and those places only, not with the line. The second unit of a surrogate
// pair stands for no byte: its place is at the byte after the pair. A unit
// of an invalid sequence (a U+FFFD not in the text) has kUngueltig added to
// its bytes, for the display column of the list form, and kC1 << k for
// each byte k of it below 0xA0 (a C1 control where the file is read as
// Latin-1).
class Bytestellen {
 public:
  static constexpr uint8_t kUngueltig = 8;
  static constexpr uint8_t kBytes = 7;  // the bytes of a unit's entry
  static constexpr uint8_t kC1 = 16;
  // The entry of a unit that stands for `bytes` bytes; `ungueltig`: of an
  // invalid sequence, whose bytes (at most three) are at `folge`.
  static uint8_t Eintrag(unsigned bytes, bool ungueltig, const uint8_t* folge) {
    if (!ungueltig) return static_cast<uint8_t>(bytes);
    unsigned e = bytes | kUngueltig;
    for (unsigned k = 0; k < bytes && k < 3; ++k)
      if (folge[k] >= 0x80 && folge[k] < 0xA0) e |= kC1 << k;
    return static_cast<uint8_t>(e);
  }
  // The first unit added stands at byte `byte`.
  void Anfang(uint64_t byte) { FEndeByte = byte; }
  // For a buffer of `groesse` units.
  void Groesse(size_t groesse);
  // Room for the bytes of the units from index i of the buffer on.
  uint8_t* Breiten(size_t i) { return FBreiten.data() + i; }
  const uint8_t* Breiten(size_t i) const { return FBreiten.data() + i; }
  // The units [von, bis) of the buffer were added, their bytes written.
  void Hinzu(size_t von, size_t bis);
  // The byte of index i of the buffer (up to its end).
  uint64_t Byte(size_t i) const {
    uint64_t b = FMerkbytes[i / 64];
    for (size_t j = i & ~size_t{63}; j < i; ++j) b += FBreiten[j] & kBytes;
    return b;
  }
  // The byte of place `stelle` when index 0 of the buffer is place `basis`:
  // before it, one of the places kept by Verschieben (another gives the
  // byte after the units added).
  uint64_t Byte(uint64_t stelle, uint64_t basis) const;
  // The buffer, whose index 0 is place `basis`, drops its first `schnitt`
  // of `ende` units. `stellen(merke)` calls merke with each place still
  // needed; those before the units kept keep their bytes.
  template <class Stellen>
  void Verschieben(size_t schnitt, size_t ende, uint64_t basis, Stellen stellen) {
    FNeuAlt.clear();
    stellen([&](uint64_t s) {
      if (s < basis + schnitt) FNeuAlt.emplace_back(s, Byte(s, basis));
    });
    Nachruecken(schnitt, ende);
  }

 private:
  // Verschieben once the places to keep are in FNeuAlt.
  void Nachruecken(size_t schnitt, size_t ende);

  std::vector<uint8_t> FBreiten;
  std::vector<uint64_t> FMerkbytes;  // the byte of index 64k
  uint64_t FEndeByte = 0;            // the byte after the units added
  std::vector<std::pair<uint64_t, uint64_t>> FAlt, FNeuAlt;  // place and byte, in order
};

// Where each place of the text stands in the file once the file can be read
// again: unit k at byte marke + k * breite, or with width 0 as its
// Bytestellen say.
class Bytekarte {
 public:
  void Nachlesbar(uint64_t marke, unsigned breite) {
    FNachlesbar = true;
    FMarke = marke;
    FBreite = breite;
    stellen.Anfang(marke);
  }
  bool Nachlesbar() const { return FNachlesbar; }
  // The units stand for different numbers of bytes (`stellen`).
  bool Breitenweise() const { return FNachlesbar && FBreite == 0; }
  unsigned Breite() const { return FBreite; }  // bytes a unit; 0: as `stellen` say
  // The byte of place `stelle` when index 0 of the buffer is place `basis`.
  uint64_t Byte(uint64_t stelle, uint64_t basis) const {
    return FBreite ? FMarke + stelle * FBreite : stellen.Byte(stelle, basis);
  }
  Bytestellen stellen;  // with width 0

 private:
  bool FNachlesbar = false;
  uint64_t FMarke = 0;
  unsigned FBreite = 1;
};

}  // namespace zk
