// A temporary file in memory for the tests of the findings' store: it takes
// `platz` bytes and then fails as a full disk does (the write that meets
// the end takes what fits), and it can be "put in place".
#pragma once

#include <algorithm>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkPlattform.h"

namespace zk {

class VolleDatei : public plattform::Zwischendatei {
 public:
  VolleDatei(std::string& inhalt, size_t platz) : FInhalt(inhalt), FPlatz(platz) {}
  void Schreibe(const char* daten, size_t n) override {
    size_t k = std::min(n, FPlatz - std::min(FPlatz, FInhalt.size()));
    FInhalt.append(daten, k);
    if (k < n) throw ESpeicherfehler(u"voll");
  }
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override {
    if (anfang) FPos = 0;
    size_t k = std::min(n, FInhalt.size() - FPos);
    std::copy(FInhalt.data() + FPos, FInhalt.data() + FPos + k, ziel);
    FPos += k;
    return k;
  }
  bool Einsetzen(const Text& name) override {
    eingesetzt = name;
    return einsetzbar;
  }
  bool einsetzbar = false;
  Text eingesetzt;

 private:
  std::string& FInhalt;
  size_t FPlatz;
  size_t FPos = 0;
};

}  // namespace zk
