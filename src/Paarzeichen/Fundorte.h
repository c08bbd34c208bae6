// Where the findings of a file stand, for the list form: the byte of each
// finding's character in the file and the column an editor shows it at.
//
// The check tells a finding's line and its column in UTF-16 code units (as
// the log has them); the places are found by reading the file again, in
// file order: the lines from the last finding on, the units of a line up to
// the finding. Memory stays that of a window of the file.
#pragma once

#include <cstdint>
#include <memory>

#include "Befundsenke.h"
#include "Textart.h"

namespace zk {

struct Fundort {
  uint64_t zeile = 0;    // 0-based
  uint64_t spalte = 0;   // in UTF-16 code units, 1-based (the log's)
  uint64_t anzeige = 0;  // the display column (Anzeigebreite.h), 1-based
  uint64_t versatz = 0;  // the character's byte in the file, 0-based
};

class Fundorte {
 public:
  virtual ~Fundorte() = default;
  static constexpr uint64_t kUnbekannt = ~uint64_t{0};
  // The finding at column `spalte` of line `zeile`; the calls come in file
  // order. `byte`, where the check tells it, is the byte of its character:
  // then only its line is read again, else every line up to it.
  virtual Fundort Finde(uint64_t zeile, uint64_t spalte, uint64_t byte = kUnbekannt) = 0;
  // The opening character that stayed open at the end of the text: the
  // first after the last closing one (with the same character for both:
  // the last one). Called once, after the findings.
  virtual Fundort Offener() = 0;
  // Before Offener, in place of the findings: the last finding was the
  // character at byte `byte` in line `zeile` (found by another Fundorte, on
  // a piece of the file); Offener counts the lines from there.
  virtual void Nach(uint64_t zeile, uint64_t byte) = 0;
};

// For the file read by `leser`, with the pair `auf`, `zu`; files without a
// byte-order mark are read as `cp` says.
std::unique_ptr<Fundorte> NeueFundorte(Nachleser& leser, char16_t auf, char16_t zu,
                                       const Systemcodepage& cp);

// The byte of the first invalid UTF-8 sequence of the file after its
// byte-order mark; the file's end when there is none.
uint64_t ErsteUngueltigeFolge(Nachleser& leser);

}  // namespace zk
