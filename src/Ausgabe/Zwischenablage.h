// A store of blocks (Ablage) in a temporary file: each block written after
// the last, taken back from the end, read again by its place. Only the
// lengths of the blocks stay in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Plattform/Logdatei.h"
#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkSprache.h"
#include "Befundsenke.h"

namespace zk {

class Zwischenablage final : public Ablage {
 public:
  explicit Zwischenablage(std::unique_ptr<plattform::Zwischendatei> datei)
      : FDatei(std::move(datei)) {}
  void Ablegen(const std::string& block) override {
    FDatei->SchreibeBei(FEnde, block.data(), block.size());
    FAnfaenge.push_back(FEnde);
    FEnde += block.size();
  }
  void Zuruecknehmen(std::string& block) override {
    Lesen(FAnfaenge.size() - 1, block);
    FEnde = FAnfaenge.back();
    FAnfaenge.pop_back();
  }
  void Lesen(size_t k, std::string& block) override {
    const uint64_t von = FAnfaenge[k], bis = k + 1 < FAnfaenge.size() ? FAnfaenge[k + 1] : FEnde;
    block.resize(static_cast<size_t>(bis - von));
    if (FDatei->LiesBei(von, &block[0], block.size()) != block.size())
      throw ESpeicherfehler(Ue("Die Zwischendatei gibt weniger zurück, als geschrieben wurde"));
  }
  size_t Bloecke() const override { return FAnfaenge.size(); }

 private:
  std::unique_ptr<plattform::Zwischendatei> FDatei;
  std::vector<uint64_t> FAnfaenge;  // where each block begins
  uint64_t FEnde = 0;
};

}  // namespace zk
