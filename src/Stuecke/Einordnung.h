// The order pass of the check in pieces: the pictures of the pieces
// (Stueckbild), taken in file order, give each piece the line number and
// the state at its first line start and tell what its own check does. Plain
// values: the caller feeds the pictures in order and keeps it under its lock.
#pragma once

#include <cstdint>

#include "../Blockverfahren/Stueckbild.h"
#include "../Pruefung/Textart.h"

namespace zk {

// What the check of one piece does.
struct Einordnung {
  bool pruefen = false;     // its lines are checked from its first line start (piece 0: its start)
  bool nurGueltig = false;  // after the text's end: only the UTF-8 is checked
  uint64_t zeile = 0;       // the line of its first line start (0-based)
  bool offen = false;       // a pair open there
  bool letztes = false;     // no piece after it is to do: a U+0000 ended the text
};

class Einordner {
 public:
  explicit Einordner(Quelle quelle) : FQuelle(quelle) {}

  // The next piece in file order, with its picture.
  Einordnung Naechstes(const Stueckbild& b);

  // The pieces put in order so far.
  uint64_t Eingeordnet() const { return FStueck; }

 private:
  const Quelle FQuelle;
  uint64_t FStueck = 0;
  uint64_t FZeilen = 0;  // line starts before the next piece, up to the first U+0000
  bool FZustand = false;
  bool FNullGesehen = false;
};

}  // namespace zk
