// Helpers shared by the tests and the fuzz targets (no test framework
// here): the sets of limits, a sink that collects the log lines, a
// temporary file in memory, and the file under check read again from memory.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Pruefung/Pruefer.h"
#include "Plattform/Logdatei.h"
#include "ZkUtils/ZkFehler.h"

namespace zk {

// The limits a test runs the check with, by name: the program's, and tiny
// ones under which short inputs take the ways of lines of hundreds of MB.
struct Grenzsatz {
  const char* name;
  Grenzen g;
};
constexpr Grenzsatz kGrenzsaetze[] = {{"standard", Grenzen()}, {"klein", grenzen::kKlein}};
// How a test framework shows one (GoogleTest finds PrintTo by its name),
// and the name of a test with one as its parameter.
inline void PrintTo(const Grenzsatz& s, std::ostream* os) { *os << s.name; }
struct GrenzsatzName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

// Collects the log lines the check hands on; `ganzeZeilen` stays true while
// every portion was non-empty and ended in CR LF.
// The file under check read again from memory: bytes [0, n) of p. Every
// read must lie in the file.
class Speichernachleser : public Nachleser {
 public:
  Speichernachleser(const uint8_t* p, size_t n) : FP(p), FN(n) {}
  size_t LiesAb(uint64_t versatz, uint8_t* ziel, size_t n) override {
    if (versatz > FN || n > FN - versatz) ausserhalb = true;
    if (versatz >= FN) return 0;
    const size_t k = std::min<size_t>(n, FN - static_cast<size_t>(versatz));
    std::memcpy(ziel, FP + versatz, k);
    ++lesungen;
    return k;
  }
  // Reads may come from several threads at once.
  std::atomic<bool> ausserhalb{false};  // a read went beyond the end
  std::atomic<uint64_t> lesungen{0};

 private:
  const uint8_t* FP;
  size_t FN;
};

// A store of blocks in memory (Ablage), for the check's way beyond its
// memory under tiny limits.
class Speicherablage : public Ablage {
 public:
  void Ablegen(const std::string& block) override { bloecke.push_back(block); }
  void Zuruecknehmen(std::string& block) override {
    block = bloecke.back();
    bloecke.pop_back();
  }
  void Lesen(size_t k, std::string& block) override { block = bloecke.at(k); }
  size_t Bloecke() const override { return bloecke.size(); }
  std::vector<std::string> bloecke;
};

class Sammler : public Befundsenke {
 public:
  void Anhaengen(const std::string& zeilen) override {
    ganzeZeilen = ganzeZeilen && zeilen.size() >= 2 &&
                  zeilen.compare(zeilen.size() - 2, 2, "\r\n") == 0;
    FBytes += zeilen;
  }
  std::string FBytes;
  bool ganzeZeilen = true;
};

// A temporary file in memory: it takes `platz` bytes and then fails as a
// full disk does (the write that meets the end takes what fits), hands its
// bytes back in pieces of at most `stueck`, and can be "put in place".
class Speicherdatei : public plattform::Zwischendatei {
 public:
  static constexpr size_t kUnbegrenzt = ~size_t{0};
  explicit Speicherdatei(std::string& inhalt, size_t platz = kUnbegrenzt,
                         size_t stueck = kUnbegrenzt)
      : FInhalt(inhalt), FPlatz(platz), FStueck(stueck) {}
  void Schreibe(const char* daten, size_t n) override {
    size_t k = std::min(n, FPlatz - std::min(FPlatz, FInhalt.size()));
    FInhalt.append(daten, k);
    if (k < n) throw ESpeicherfehler(u"voll");
  }
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override {
    if (anfang) FPos = 0;
    size_t k = std::min({n, FInhalt.size() - FPos, FStueck});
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
  size_t FPlatz, FStueck;
  size_t FPos = 0;
};

}  // namespace zk
