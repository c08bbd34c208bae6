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
