#include "Befundspeicher.h"

#include <algorithm>
#include <new>
#include <vector>

#include "../ZkUtils/ZkFehler.h"

namespace zk {

void Befundspeicher::Anhaengen(const std::string& zeilen) {
  if (FFehler) return;
  const size_t grenze = FDatei ? std::min(FGrenze, kBlock) : FGrenze;
  // Room for the limit and a portion at once: doubling would take up to
  // twice the limit. Only what is written of it is used. Where memory runs
  // short the text grows as it can; a failure there leaves it as it was.
  if (FSpeicher.capacity() < grenze + zeilen.size()) {
    try {
      FSpeicher.reserve(grenze + zeilen.size());
    } catch (const std::bad_alloc&) {
    }
  }
  FSpeicher += zeilen;
  if (FSpeicher.size() >= grenze) Auslagern();
}

void Befundspeicher::Auslagern() {
  try {
    if (!FDatei) FDatei = FAuslagerung();
    FDatei->Uebergeben(FSpeicher);
  } catch (const ESpeicherfehler&) {
    FFehler = std::current_exception();
    // Without a file, memory keeps what it has: the beginning of the log.
    if (FDatei) FSpeicher.clear();
  } catch (const std::bad_alloc&) {
    // Memory keeps the lines; the next lines try again.
  }
}

void Befundspeicher::FehlerWerfen() const {
  if (FFehler) std::rethrow_exception(FFehler);
}

bool Befundspeicher::Einsetzen(const Text& name) {
  // What memory holds goes into a file of its own as well: the old log is
  // replaced in one step, never rewritten where it lies. Where no file can
  // be made, the log is written from memory.
  if (!FDatei && !FFehler) {
    try {
      FDatei = FAuslagerung();
    } catch (const ESpeicherfehler&) {
    }
  }
  if (!FDatei) return false;
  if (!FFehler && !FSpeicher.empty()) Auslagern();
  if (!FDatei->Einsetzen(name)) return false;
  FehlerWerfen();
  return true;
}

void Befundspeicher::Freigeben() {
  FDatei.reset();
  std::string().swap(FSpeicher);
}

void Befundspeicher::Ausgeben(plattform::Schreibdatei& ziel) {
  if (FDatei && FDatei->KopiereNach(ziel)) {
    if (!FSpeicher.empty()) ziel.Schreibe(FSpeicher.data(), FSpeicher.size());
    FehlerWerfen();
    return;
  }
  Ausgeben([&](const char* p, size_t n) { ziel.Schreibe(p, n); });
}

void Befundspeicher::Ausgeben(const std::function<void(const char*, size_t)>& ziel) {
  if (FDatei) {
    std::vector<char> puffer(1 << 20);
    bool anfang = true;
    for (;;) {
      size_t n = FDatei->LiesAbAnfang(puffer.data(), puffer.size(), anfang);
      anfang = false;
      if (n == 0) break;
      ziel(puffer.data(), n);
    }
  }
  if (!FSpeicher.empty()) ziel(FSpeicher.data(), FSpeicher.size());
  FehlerWerfen();
}

}  // namespace zk
