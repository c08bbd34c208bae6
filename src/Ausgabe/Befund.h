// A finding as a value: what the scan hands to the printer of its line
// (Logzeilen: the log's, or a format of the list form). Plain data, made on
// the stack for each finding and passed by reference.
#pragma once

#include <cstdint>

#include "Paarsatz.h"

namespace zk {

struct Befund {
  static constexpr uint64_t kKeinVersatz = ~uint64_t{0};
  uint64_t zeile;   // 0-based
  uint64_t spalte;  // 1-based, in UTF-16 code units
  // The byte of the finding's character in the file, where the scan knows
  // it and the printer wants it (Logzeilen::Orte); else kKeinVersatz.
  uint64_t versatz;
  // The excerpt, not yet trimmed: the units [von, bis) of the units handed
  // over with the finding, or with `nachlesen` the bytes [von, bis) of the
  // file, read again.
  uint64_t von, bis;
  // An opening character while a pair was open (else a closing one while
  // none was).
  bool aufZeichen;
  bool nachlesen;
  bool ascii;  // the excerpt in memory is known to be ASCII
  // The column an editor shows the character at (Anzeigebreite.h), 1-based,
  // where the printer wants it (Logzeilen::Orte); else 0.
  uint64_t anzeige = 0;
  // Of a check of several pairs (Paarsatz): the pair of the character
  // found, its kind, and for a wrong closing character (Fundart::Falsch)
  // the pair whose closing character was expected.
  uint8_t paar = 0;
  Fundart art = Fundart::Ueblich;
  uint8_t erwartet = 0;
};

// Where the opening character stands that is still open at the end of the
// text, as the scan found it (for the printers that want places).
struct Offenort {
  bool bekannt = false;
  uint64_t zeile = 0;    // 0-based
  uint64_t anzeige = 0;  // the display column, 1-based
  uint64_t spalte = 0;   // the column in UTF-16 code units, 1-based
  uint64_t versatz = 0;  // its byte in the file
  // Of a check of several pairs: the pair left open; with
  // Fundart::Ungeschlossen it was left open inside the pair `vor`, whose
  // closing character in line `vorZeile` (0-based) came first.
  uint8_t paar = 0;
  Fundart art = Fundart::Ueblich;
  uint8_t vor = 0;
  uint64_t vorZeile = 0;
};

// Where the first U+0000 ended the text, as the scan found it: its line,
// its display column (where the printer wants places, else 0) and its byte,
// and the byte after it, where the rest of the file begins that is not
// checked (both kKeinVersatz where the file cannot be read again).
struct Nullort {
  bool bekannt = false;
  uint64_t zeile = 0;    // 0-based
  uint64_t anzeige = 0;  // 1-based
  uint64_t versatz = Befund::kKeinVersatz;
  uint64_t danach = Befund::kKeinVersatz;
};

}  // namespace zk
