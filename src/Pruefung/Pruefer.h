// The check of one file: the byte-order mark here, and once it is known the
// way of the bytes to the scan for that kind of text (a Textweg: the bytes
// as they are, UTF-16 units, UTF-8 or single bytes decoded); the lines and
// the open/closed scan in Zeilenabtaster, the lines of the findings by the
// printer in Logzeilen.
//
// The file is fed in pieces; only the current line is kept, so memory does
// not grow with the file. Findings leave as encoded lines through a
// Befundsenke as soon as their excerpt is known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Ausgabe/Befund.h"
#include "../Ausgabe/Befundsenke.h"
#include "../ZkUtils/ZkKodierung.h"
#include "Grenzen.h"
#include "Textart.h"

namespace zk {

class Abtaster;
struct Satzkontext;
class Logzeilen;
class Textweg;

class Pruefer {
 public:
  // `nachleser`, when given, reads the file again: then a long line is not
  // held in memory beyond g.kappe bytes.
  // `g`: the limits; its Happen (at least 16) is what is fed at most at a
  // time (Puffer), and a long line is kept to a size that goes with it.
  Pruefer(char16_t auf, char16_t zu, const Systemcodepage& cp, const Logkodierer& log,
          Befundsenke& senke, Nachleser* nachleser = nullptr, const Grenzen& g = Grenzen());
  // The check of several pairs, or nested ones (a `satz` that is not
  // Einfach); its sink must have a printer (Befundsenke::Druck). Checked in
  // one go: Teilstueck is for one pair.
  Pruefer(const Paarsatz& satz, const Systemcodepage& cp, const Logkodierer& log,
          Befundsenke& senke, Nachleser* nachleser = nullptr, const Grenzen& g = Grenzen());
  ~Pruefer();
  Pruefer(const Pruefer&) = delete;
  Pruefer& operator=(const Pruefer&) = delete;

  // Room for the next bytes of the file (at least one byte).
  uint8_t* Puffer(size_t& platz);
  // n bytes were written into the room given by Puffer. Throws ELadefehler
  // when the file cannot be decoded.
  void Verarbeite(size_t n);
  // The next n bytes of the file from the caller's memory: decoded from
  // there where the text is decoded, else copied into the room of Puffer.
  // False once the text ended (Textende): the rest is not taken.
  bool Uebernehmen(const uint8_t* p, size_t n);
  // As Uebernehmen, with the grenzen::kVorortRand bytes after p[n) readable: where
  // the scan takes the file's bytes or UTF-16 units as they are and is at a
  // line start, it scans them where they stand instead of copying them.
  bool UebernehmenVorort(const uint8_t* p, size_t n);
  // The end of the file. Throws ELadefehler when the file cannot be decoded.
  void Abschliessen();

  // Before the first byte: what is fed is a part of a file of the kind
  // `art` that begins at byte `versatz`, a line start, with line `zeile`
  // (0-based) and a pair open there when `offen`. The end of the part is
  // not the end of the text: Abschliessen writes no end message, and
  // Offen() tells the state there.
  void Teilstueck(const Textart& art, uint64_t versatz, uint64_t zeile, bool offen);
  // The same for nested pairs (a Pruefer of a Paarsatz), with what is open
  // before the part (`kontext`, which must outlive the Pruefer); after
  // Abschliessen, SatzOffene tells the opening characters still open.
  void Satzteil(const Textart& art, uint64_t versatz, uint64_t zeile, const Satzkontext& kontext);
  std::vector<Offenort> SatzOffene() const;
  bool Offen() const;
  // Where the printer wants places: the opening character open there, where
  // it is in the part (Abtaster::Offener).
  Offenort Offener() const;

  // True when the check recorded at least one finding (after Abschliessen).
  bool Fehlerhaft() const;
  // Log lines written, the end message included once Abschliessen ran.
  uint64_t Befunde() const;
  Quelle Erkannt() const { return FQuelle; }
  // True once a U+0000 ended the text: the rest of the file can change
  // nothing and need not be read. Never for UTF-8 with its mark, where an
  // invalid byte after the U+0000 still fails the load.
  bool Textende() const;
  // Where the U+0000 stands that ended the text (also with the UTF-8 mark);
  // not `bekannt` while none did.
  Nullort Null() const;

 private:
  void ModusFestlegen();
  void Einrichten(const Textart& art, uint64_t marke);
  void Weitergeben();

  const Paarsatz FSatz;  // the first pair is the one of the usual check
  const Systemcodepage FCp;  // a copy: the caller may pass a temporary
  Quelle FQuelle = Quelle::Utf8Tolerant;
  bool FMarkeOffen = true;  // the byte-order mark is not yet known
  uint64_t FGesamt = 0;    // bytes received
  bool FAbgeschlossen = false;
  bool FTeil = false;  // a part of the file (Teilstueck)
  const Grenzen FGrenzen;
  const size_t FHappen;  // FGrenzen.happen
  std::unique_ptr<Logzeilen> FAus;  // the log lines of the findings
  // The bytes until the mark is known; after it the room of Puffer where
  // the text is decoded.
  std::vector<uint8_t> FRoh;
  size_t FRohEnde = 0;
  std::unique_ptr<Textweg> FWeg;  // once the mark is known
  Abtaster* FAbtaster = nullptr;  // the scan of FWeg
  Nachleser* const FNachleser;
};

}  // namespace zk
