// The check of one opened file, as both forms of the program run it: a large
// file in pieces on several threads (Stueckpruefung), any other in one go,
// read piece by piece.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "../Ausgabe/Befundsenke.h"
#include "../Plattform/Dateien.h"
#include "../Pruefung/Grenzen.h"

namespace zk {

// The file under check read again, for excerpts longer than memory holds
// and for the places of the list form.
class Dateinachleser : public Nachleser {
 public:
  explicit Dateinachleser(plattform::Lesedatei& datei) : FDatei(datei) {}
  size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
    return FDatei.LiesAb(versatz, ziel, n);
  }

 private:
  plattform::Lesedatei& FDatei;
};

// The display columns of a file in the list form: the tab stops of
// --tabstop, and whether the file is valid UTF-8 as a whole, checked
// (GueltigesUtf8, on `faeden` threads) the first time a column asks, which
// is when it meets a byte that is not ASCII: a file of ASCII, or one whose
// findings have only ASCII before them on their lines, is not read twice.
class Dateispalten : public Spaltenregel {
 public:
  Dateispalten(unsigned tabweite, Nachleser& leser, uint64_t groesse, unsigned faeden)
      : Spaltenregel(tabweite), FLeser(leser), FGroesse(groesse), FFaeden(faeden) {}
  bool Latin1() const override;

 private:
  Nachleser& FLeser;
  const uint64_t FGroesse;
  const unsigned FFaeden;
  mutable std::mutex FSperre;
  mutable int FLatin1 = -1;  // -1: not yet checked
};

struct Pruefergebnis {
  bool fehlerhaft = false;
  bool vollstaendig = true;  // false: stopped once the sink was full
  // Where a U+0000 ended the text, and whether anything of the file follows
  // it (`abgebrochen`: the rest was not checked). A U+0000 that is the last
  // unit of the file hides nothing and is no break.
  Nullort textende;
  bool abgebrochen = false;
};

// Checks `datei` for the pair auf, zu; the findings go to `senke` as log
// lines. `prozessoren`: the threads the check may take. `gelesen` is called
// on the calling thread with the bytes read since its last call. With
// `frueherSchluss`, the check in one go stops once the sink is full; it is
// fed at most `g.happen` bytes at a time (smaller pieces keep less of a long
// line in memory, for checks that run side by side). Throws ELadefehler.
Pruefergebnis PruefeDatei(plattform::Lesedatei& datei, Nachleser& nachleser, char16_t auf,
                          char16_t zu, Befundsenke& senke, unsigned prozessoren,
                          const std::function<void(uint64_t)>& gelesen,
                          bool frueherSchluss = false, const Grenzen& g = Grenzen());

// The same for the pairs of `satz`: nested ones in pieces where Satzstuecke
// can, others in one go; its sink must have a printer (the list form's).
Pruefergebnis PruefeDatei(plattform::Lesedatei& datei, Nachleser& nachleser, const Paarsatz& satz,
                          Befundsenke& senke, unsigned prozessoren,
                          const std::function<void(uint64_t)>& gelesen,
                          bool frueherSchluss = false, const Grenzen& g = Grenzen());

}  // namespace zk
