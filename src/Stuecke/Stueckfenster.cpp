/*
 * Cuts a file into adjoining byte ranges, each sized by the log output per byte so far, until the
 * file's end or an earlier EndeNach fixes the count.
 */
#include "Stueckfenster.h"

#include <algorithm>

namespace zk {

Stueckfenster::Stueckfenster(uint64_t groesse, uint64_t anfang, size_t klein, uint64_t fenster,
                             size_t ausgabe)
    : FGroesse(groesse),
      FAnfang(anfang),
      FKlein(klein),
      FGross(std::max(klein, std::min<size_t>(8 * klein, kGross))),
      FAusgabe(ausgabe),
      FFenster(fenster) {}

// With FKlein 1000 and FAusgabe 500, 8000 bytes read and 3000 logged give 1333, made even as 1334.
uint64_t Stueckfenster::Groesse(uint64_t gelesen, uint64_t zeilen) const {
  uint64_t groesse = FKlein;
  if (gelesen >= 8 * FKlein)
    groesse = zeilen == 0 ? FGross
                          : std::max<uint64_t>(FKlein, std::min<uint64_t>(
                                                           FGross, FAusgabe * gelesen / zeilen));
  return groesse + groesse % 2;
}

// The last piece is cut at FGroesse, so it may be smaller than FKlein.
uint64_t Stueckfenster::Zuteilen(uint64_t gelesen, uint64_t zeilen, Stueckbytes& bytes) {
  const uint64_t i = FNaechstes++;
  bytes.von = FAnfang;
  bytes.bis = std::min(FAnfang + Groesse(gelesen, zeilen), FGroesse);
  bytes.letzter = bytes.bis == FGroesse;
  FAnfang = bytes.bis;
  if (bytes.letzter) EndeNach(i);
  return i;
}

// The minimum lets ends arrive in any order; the earliest stays.
void Stueckfenster::EndeNach(uint64_t i) { FAnzahl = std::min(FAnzahl, i + 1); }

}  // namespace zk
