// The pieces of the check in pieces as they are handed out, in file order:
// the bytes of each, its size chosen by what the pieces before made, and how
// far ahead of the piece at the turn they may be taken. Plain values: the
// caller keeps it under its lock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zk {

// The bytes of a piece.
struct Stueckbytes {
  uint64_t von = 0, bis = 0;
  bool letzter = false;  // the last before the end of the file as it was opened
};

class Stueckfenster {
 public:
  // The largest pieces, for text with few findings.
  static constexpr size_t kGross = 512 << 10;

  // A file of `groesse` bytes whose text begins at byte `anfang`, in pieces
  // of at least `klein` bytes (even), `fenster` of them out at a time;
  // `ausgabe`: the log bytes a piece should make at most.
  Stueckfenster(uint64_t groesse, uint64_t anfang, size_t klein, uint64_t fenster,
                size_t ausgabe);

  // The size of the next piece, where `gelesen` bytes of the file made
  // `zeilen` log bytes so far: small at first and where the lines are many
  // for the bytes, so that a piece's lines fit `ausgabe`; even, for UTF-16.
  uint64_t Groesse(uint64_t gelesen, uint64_t zeilen) const;

  // True when the next piece may be taken, with `reihe` the piece at the
  // turn: it is within the window (and one is left).
  bool Frei(uint64_t reihe) const { return !Alle() && FNaechstes < reihe + FFenster; }
  // True once every piece to do is handed out.
  bool Alle() const { return FNaechstes >= FAnzahl; }

  // Hands out the next piece: its number (the pieces' count from 0) and bytes.
  uint64_t Zuteilen(uint64_t gelesen, uint64_t zeilen, Stueckbytes& bytes);

  // No piece after piece i is to do (the text ends in it).
  void EndeNach(uint64_t i);

  // The pieces to do: known once the last is handed out (or the text ends),
  // else the largest number.
  uint64_t Anzahl() const { return FAnzahl; }
  uint64_t Naechstes() const { return FNaechstes; }
  uint64_t Fenster() const { return FFenster; }
  // The largest piece it hands out.
  size_t Groesste() const { return FGross; }

 private:
  const uint64_t FGroesse;
  uint64_t FAnfang;  // the first byte not handed out
  const size_t FKlein, FGross, FAusgabe;
  const uint64_t FFenster;
  uint64_t FNaechstes = 0;
  uint64_t FAnzahl = ~uint64_t{0};
};

}  // namespace zk
