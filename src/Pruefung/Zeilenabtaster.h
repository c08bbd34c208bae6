// The line scanner: it splits the decoded units of a file into lines, finds
// the pair characters out of turn (by the block methods, src/Blockverfahren/)
// and hands each finding as a value (Befund) with its column and excerpt to
// the printer (Logzeilen). Only the current line is kept. Its
// stages: Zeilenpuffer.h, Bytestellen.h, Auszugsbau.h with Kurzauszuege.h
// and Langauszuege.h; the driver is Zeilenabtaster.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Grenzen.h"
#include "Logzeilen.h"

namespace zk {

// What a part of a text checked apart for nested pairs (in pieces) is told
// of the pairs open before it: for each closing character that meets none
// of the part's own open pairs, in order, what it does there.
struct Satzkontext {
  enum class Wirkung : uint8_t {
    Schliesst,  // it closes the innermost pair open before the part
    Zu,         // none is open: a finding
    Falsch,     // another pair is innermost (`erwartet`): a finding
  };
  struct Schritt {
    Wirkung wirkung;
    uint8_t erwartet;
  };
  std::vector<Schritt> schritte;
  // Each pair on its own (not nested): bit k is set where pair k is open
  // before the part; `orte`: the places of the pairs open at its end are
  // wanted (SatzOffene), else the lines without a finding may be passed by
  // blocks.
  uint8_t offen = 0;
  bool orte = true;
};

// What the check asks of the scan, whatever its units.
class Abtaster {
 public:
  virtual ~Abtaster() = default;
  // The end of the text: the last line ends.
  virtual void Abschliessen() = 0;
  virtual bool Textende() const = 0;  // a U+0000 ended the text
  // The file can be read again (Logzeilen::Nachlesen): unit k of the text
  // stands at byte marke + k * breite. Width 0: the units stand for
  // different numbers of bytes (UTF-8 decoded), given with each unit
  // (Einheitenabtaster::Breiten); unit 0 stands at byte marke.
  virtual void Nachlesbar(uint64_t marke, unsigned breite) = 0;
  // Where the printer wants places (Logzeilen::Orte): the opening character
  // that is open after the units scanned, where it is among them (else not
  // `bekannt`: none is open, or it is before them, in a part checked apart).
  virtual Offenort Offener() const = 0;
  // Once Textende: where the U+0000 stands that ended the text.
  virtual Nullort Null() const = 0;
  // The scan of nested pairs of a part checked apart, told what is open
  // before it (which must outlive the scan); after Abschliessen, the opening
  // characters of the part still open, outermost first, with their places
  // (their lines are not written).
  virtual void Satzteil(const Satzkontext&) {}
  virtual std::vector<Offenort> SatzOffene() const { return {}; }
  uint64_t zeile = 0;  // 0-based index of the current line
  bool offen = false;  // a pair is open
};

// The scan of units of type E: bytes of an ASCII-compatible file, or UTF-16
// code units.
template <class E>
class Einheitenabtaster : public Abtaster {
 public:
  // Room for at least `g.happen` (NeuerAbtaster) further units after the line so far.
  virtual E* Platz(size_t& platz) = 0;
  // Where the units written into the room given by Platz stand.
  virtual const E* Neu() const = 0;
  // With Nachlesbar of width 0: room beside that given by Platz for the
  // bytes of the file each unit stands for, one byte a unit.
  virtual uint8_t* Breiten() = 0;
  // n units were written into the room given by Platz; they are scanned.
  virtual void Hinzu(size_t n) = 0;
  // True when the next units may be scanned where they stand (Vorort): at a
  // line start, before the end of the text, and with units that stand for
  // one fixed number of bytes.
  virtual bool VorortMoeglich() const = 0;
  // Once VorortMoeglich: the n units at p are added and scanned there, not
  // copied; the line they leave unfinished is then taken into the scan's own
  // buffer. The grenzen::kVorortRand bytes after them must be readable.
  virtual void Vorort(const E* p, size_t n) = 0;
};

// A scan for the pair characters auf and zu whose findings go to `aus`,
// fed at most `g.happen` units at a time, following long lines by `g`.
std::unique_ptr<Einheitenabtaster<uint8_t>> NeuerAbtaster(uint8_t auf, uint8_t zu, Logzeilen& aus,
                                                          const Grenzen& g);
std::unique_ptr<Einheitenabtaster<char16_t>> NeuerAbtaster(char16_t auf, char16_t zu,
                                                           Logzeilen& aus, const Grenzen& g);

}  // namespace zk
