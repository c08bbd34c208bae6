// The check of several pairs of a large file in pieces, on several
// threads, with the same lines as the check in one go: nested, or each pair
// on its own (then a piece tells, for each pair closed or open before it,
// the state after it, whether it has a finding and whether it opens the
// pair for good; the pairs open at the end are written after all).
//
// The pieces are runs of whole lines. First each piece is looked at apart
// (Satzbild): its line ends, the findings it makes by itself, the closing
// characters that meet none of its own open pairs (what they do depends on
// what is open before it), and the pairs it leaves open. In file order these
// give every piece its first line, what each such closing character does
// there (Satzkontext), and how many of the pairs it leaves open stay open to
// the end of the text. Then only the pieces with a finding, or with pairs
// that stay open, are checked by a Pruefer of their own, side by side; their
// lines go out in file order, and those of the pairs open at the end after
// all of them.
//
// Where a closing character would close a pair open further out than the
// innermost, before the piece (a finding at places the piece does not
// know), where a pair of two equal characters is checked, or where a piece
// holds too many such characters, the file is left to the check in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../Ausgabe/Befundsenke.h"
#include "../Ausgabe/Paarsatz.h"
#include "../Pruefung/Grenzen.h"
#include "../Pruefung/Textart.h"
#include "../Pruefung/Zeilenabtaster.h"
#include "../ZkUtils/ZkKodierung.h"

namespace zk {

// What a piece of whole lines does, looked at apart from what is before it.
struct Satzbild {
  // The most closing characters of the kind below and open pairs a piece
  // may have; beyond, the file is checked in one go.
  static constexpr size_t kHoechstens = 1 << 16;
  // A closing character that meets none of the piece's own open pairs:
  // `leer` when none of them is open at all (it closes or meets what is
  // open before the piece), else it is a finding by itself, and it matters
  // only whether its pair is open before the piece.
  struct Element {
    uint8_t paar;
    bool leer;
  };
  // Each pair on its own (not nested), for a pair closed [0] and open [1]
  // before the piece: open after it, opened in it (by the last opening
  // character that stays open), a finding in it.
  struct Einzeln {
    bool offen[2] = {false, true}, hier[2] = {}, funde[2] = {};
  };
  Einzeln einzeln[Paarsatz::kHoechstens];
  uint64_t zeilen = 0;       // line ends, up to a U+0000
  bool null = false;         // a U+0000 ends the text in the piece
  bool eigeneFunde = false;  // findings whatever is open before it
  bool zuViel = false;       // more than kHoechstens elements or open pairs
  std::vector<Element> elemente;
  std::vector<uint8_t> offen;  // the pairs it leaves open, outermost first
};

// What the check of a piece is told, from the pictures in file order.
struct Satzplan {
  uint64_t zeile = 0;      // the line of its first unit (0-based)
  Satzkontext kontext;     // what its elements do, or which pairs are open before it
  uint8_t schluss = 0;     // each pair on its own: the pairs open at the end opened in it
  uint64_t ueberlebend = 0;  // its open pairs (from the outermost) open at the end
  bool pruefen = false;    // it has a finding, or pairs open at the end
};

// Puts the pictures in order; false where a closing character would close a
// pair open further out before its piece, or a picture has too many
// elements: then the file is checked in one go. The pieces after one whose
// U+0000 ends the text are not checked.
bool SatzOrdnen(const std::vector<Satzbild>& bilder, std::vector<Satzplan>& plaene);
// The same for pairs each checked on its own (always possible).
void EinzelnOrdnen(const std::vector<Satzbild>& bilder, size_t paare, std::vector<Satzplan>& plaene);

class Satzstuecke {
 public:
  // The pieces (bytes of the file) at least.
  static constexpr size_t kStueck = 1 << 20;

  Satzstuecke(const Paarsatz& satz, const Systemcodepage& cp, const Logkodierer& log,
              Befundsenke& senke, Nachleser& leser, const Grenzen& g = Grenzen());

  // Checks the file of `groesse` bytes on `faeden` threads in pieces of
  // about `stueck` bytes. False, and nothing written, where it cannot be
  // checked so (above; also a text whose pair characters are not single
  // units of it, as UTF-8 with a pair character beyond ASCII): then the
  // check in one go must do it. Throws ELadefehler as the Pruefer, also
  // when the file changed while it was read.
  bool Pruefen(uint64_t groesse, unsigned faeden, size_t stueck = kStueck);

  uint64_t Befunde() const { return FBefunde; }
  const Nullort& Null() const { return FNull; }

 private:
  template <class E>
  bool PruefenIn(const Textart& art, const Satzzeichen<E>& zeichen, uint64_t groesse,
                 unsigned faeden, size_t stueck);

  const Paarsatz FSatz;
  const Systemcodepage FCp;  // a copy: the caller may pass a temporary
  const Logkodierer& FLog;
  Befundsenke& FSenke;
  Nachleser& FLeser;
  const Grenzen FGrenzen;
  uint64_t FBefunde = 0;
  Nullort FNull;
};

}  // namespace zk
