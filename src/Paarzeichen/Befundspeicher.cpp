/*
 * Collects lines in memory and moves the whole buffer to a file, created at the first overflow, so
 * the file holds the older bytes and is handed out before the buffer.
 */
#include "Befundspeicher.h"

#include <vector>

namespace zk {

void Befundspeicher::Anhaengen(const std::string& zeilen) {
  FSpeicher += zeilen;
  if (FSpeicher.size() >= FGrenze) {
    if (!FDatei) FDatei = FAuslagerung();
    FDatei->Schreibe(FSpeicher.data(), FSpeicher.size());
    FSpeicher.clear();
  }
}

void Befundspeicher::Ausgeben(plattform::Schreibdatei& ziel) {
  // A false result must mean that nothing reached ziel, since the file is then sent again from its
  // start.
  if (FDatei && FDatei->KopiereNach(ziel)) {
    if (!FSpeicher.empty()) ziel.Schreibe(FSpeicher.data(), FSpeicher.size());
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
}

}  // namespace zk
