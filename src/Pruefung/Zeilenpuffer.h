// The line buffer of the scan: the units of the current line still kept
// and those not yet scanned, room for the next units, and the scan in place
// (Vorort) of units in the caller's memory. Places in the text (Stelle)
// stay valid when the kept line moves to the front or the buffer grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zk {

// The buffer [0, ende) of units of type E holds the current line from
// `anfang` on; [pos, ende) is not yet scanned. The scan moves anfang and pos
// itself (the fields are open for its loop); the buffer moves the units.
template <class E>
class Zeilenpuffer {
 public:
  // Units after the end of the data that are never given out as room: the
  // block masks and the excerpt's copies read into them (in Vorort, the
  // caller's grenzen::kVorortRand bytes).
  static constexpr size_t kRand = 64;

  // Room is given for at least `happen` units at a time.
  explicit Zeilenpuffer(size_t happen) : FHappen(happen) {}

  // Room for at least `happen` further units after the line so far, at
  // ende. Before the kept line moves to the front to make it,
  // `verschieben(anfang, ende, basis)` is called.
  template <class Verschieben>
  E* Platz(size_t& platz, Verschieben verschieben) {
    if (anfang > 0 && FPuf.size() - ende < FHappen + kRand) {
      verschieben(anfang, ende, basis);
      NachVorn(FPuf.data());
    }
    if (FPuf.size() - ende < FHappen + kRand)
      FPuf.resize(std::max(FPuf.size() * 2, ende + FHappen + kRand));
    platz = FPuf.size() - ende - kRand;
    return FPuf.data() + ende;
  }
  // The units the buffer has room for (Platz), up to its last.
  size_t Groesse() const { return FPuf.size(); }
  // Where the units written into the room given by Platz stand.
  const E* Neu() const { return FPuf.data() + ende; }
  // The units: the buffer's own, or Vorort's.
  const E* Daten() const { return FFremd ? FFremd : FPuf.data(); }
  // The kept line.
  const E* Zeile() const { return Daten() + anfang; }
  // The place in the text of index i of the kept line.
  uint64_t Stelle(size_t i) const { return basis + anfang + i; }

  // The scan in place: the units at p follow those of the buffer, as after
  // Platz had moved the line (none may be kept) to its front; they are
  // added by the caller (ende) and scanned where they stand.
  void VorortAnfang(const E* p) {
    basis += ende;
    anfang = pos = ende = 0;
    FFremd = p;
  }
  // The units at p are scanned: the line they leave unfinished is taken
  // into the buffer, with room for `happen` units after it.
  void VorortEnde() {
    const E* p = FFremd;
    const size_t rest = ende - anfang;
    if (FPuf.size() < rest + FHappen + kRand) FPuf.resize(rest + FHappen + kRand);
    FFremd = nullptr;
    NachVorn(p);
  }
  // The scan in place failed: nothing of it is kept.
  void VorortAbbruch() {
    FFremd = nullptr;
    anfang = pos = ende = 0;
  }

  size_t anfang = 0, pos = 0, ende = 0;
  uint64_t basis = 0;  // the units of the text before index 0

 private:
  // The line kept ([anfang, ende) of the units at von, the buffer's own or
  // Vorort's) to the front of the buffer; the places move with it.
  void NachVorn(const E* von) {
    if (ende > anfang) std::memmove(FPuf.data(), von + anfang, (ende - anfang) * sizeof(E));
    basis += anfang;
    pos -= anfang;
    ende -= anfang;
    anfang = 0;
  }

  const size_t FHappen;
  std::vector<E> FPuf;
  // While Vorort scans: the caller's units, in the place of the buffer.
  const E* FFremd = nullptr;
};

}  // namespace zk
