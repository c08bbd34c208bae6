// Holds the log lines of the findings until the check is complete: in
// memory up to a limit, beyond it in a temporary file, so that memory does
// not grow with the number of findings.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "../ZkUtils/ZkPlattform.h"
#include "Pruefer.h"

namespace zk {

class Befundspeicher : public Befundsenke {
 public:
  using Auslagerung = std::function<std::unique_ptr<plattform::Zwischendatei>()>;
  explicit Befundspeicher(Auslagerung auslagerung, size_t grenze = 4u << 20)
      : FAuslagerung(std::move(auslagerung)), FGrenze(grenze) {}

  void Anhaengen(const std::string& zeilen) override;

  // Hands every byte stored, in order, to `ziel`.
  void Ausgeben(const std::function<void(const char*, size_t)>& ziel);
  // The same into a file, the spilled part copied by the system where it can.
  void Ausgeben(plattform::Schreibdatei& ziel);

 private:
  Auslagerung FAuslagerung;
  size_t FGrenze;
  std::string FSpeicher;
  std::unique_ptr<plattform::Zwischendatei> FDatei;
};

}  // namespace zk
