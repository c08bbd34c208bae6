// Holds the log lines of the findings until the check is complete: in
// memory up to a limit, beyond it in a temporary file, so that memory does
// not grow with the number of findings.
//
// When the temporary file fails (a full disk, a size limit), what it holds
// is kept as it is and every later line is dropped: the log then gets this
// beginning, and the failure is thrown when the log is written.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "../Ausgabe/Befundsenke.h"
#include "../Plattform/Logdatei.h"

namespace zk {

class Befundspeicher : public Befundsenke {
 public:
  using Auslagerung = std::function<std::unique_ptr<plattform::Zwischendatei>()>;
  explicit Befundspeicher(Auslagerung auslagerung, size_t grenze = 4u << 20)
      : FAuslagerung(std::move(auslagerung)), FGrenze(grenze) {}

  void Anhaengen(const std::string& zeilen) override;
  bool Voll() const override { return FFehler != nullptr; }

  // Hands every byte stored, in order, to `ziel`.
  void Ausgeben(const std::function<void(const char*, size_t)>& ziel);
  // The same into a file, the spilled part copied by the system where it can.
  void Ausgeben(plattform::Schreibdatei& ziel);
  // Makes the temporary file, with everything stored, the file `name`
  // (Zwischendatei::Einsetzen), made now where memory held everything;
  // false, and `name` untouched, where there is no temporary file or it
  // cannot become `name`: then Ausgeben writes it.
  bool Einsetzen(const Text& name);
  // Closes the temporary file (a thread writing it ends) and frees the
  // memory; nothing is stored afterwards.
  void Freigeben();

 private:
  // Hands what is in memory to the temporary file.
  void Auslagern();
  void FehlerWerfen() const;

  // Once the file is in use, memory hands on in blocks of at most this size.
  static constexpr size_t kBlock = 1u << 20;
  Auslagerung FAuslagerung;
  size_t FGrenze;
  std::string FSpeicher;
  std::unique_ptr<plattform::Zwischendatei> FDatei;
  std::exception_ptr FFehler;
};

}  // namespace zk
