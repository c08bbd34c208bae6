/*
 * Folds the pictures of the pieces, in file order, into what the check of each one does.
 */
#include "Einordnung.h"

namespace zk {

Einordnung Einordner::Naechstes(const Stueckbild& b) {
  Einordnung e;
  const bool anfang = b.erster != Stueckbild::kKein;
  if (FStueck == 0) {
    e.pruefen = true;
  } else if (anfang && !FNullGesehen && (b.null == Stueckbild::kKein || b.erster <= b.null)) {
    e.pruefen = true;
    e.zeile = FZeilen + 1;
    e.offen = b.kopf(FZustand);
  } else if (anfang && FQuelle == Quelle::Utf8Streng) {
    e.nurGueltig = true;
  }
  // Only now, since `zeile` and `offen` above need the sums without this piece.
  if (!FNullGesehen) {
    FZeilen += b.zeilenanfaenge;
    FZustand = b.ganz(FZustand);
    if (b.null != Stueckbild::kKein) {
      FNullGesehen = true;
      // Only UTF-8 with its mark is read on, for its check.
      e.letztes = FQuelle != Quelle::Utf8Streng;
    }
  }
  ++FStueck;
  return e;
}

}  // namespace zk
