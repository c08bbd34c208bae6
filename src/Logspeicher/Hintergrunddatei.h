// A temporary file written on a thread of its own: the check goes on while
// the system copies the findings into the file. Blocks are taken over
// without a copy; at most two wait, so memory stays bounded. Where no
// thread can start, the caller writes each block itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../Plattform/Logdatei.h"
#include "../ZkUtils/ZkFaden.h"

namespace zk {

class Hintergrunddatei : public plattform::Zwischendatei {
 public:
  explicit Hintergrunddatei(std::unique_ptr<plattform::Zwischendatei> ziel);
  // Waits for the block being written; what still waits is dropped.
  ~Hintergrunddatei() override;
  Hintergrunddatei(const Hintergrunddatei&) = delete;
  Hintergrunddatei& operator=(const Hintergrunddatei&) = delete;

  // Both hand the bytes on and return at once unless two blocks wait. The
  // first failure of the thread is thrown by the next call; the bytes
  // after it are not written, so the file holds a beginning of what it was
  // given.
  void Schreibe(const char* daten, size_t n) override;
  void Uebergeben(std::string& block) override;
  // These first wait until everything handed on is written, and do their
  // work on what was written; a failure of the thread is thrown after it
  // (LiesAbAnfang: at the end; the others: when they did their work).
  size_t LiesAbAnfang(char* ziel, size_t n, bool anfang) override;
  bool KopiereNach(plattform::Schreibdatei& ziel) override;
  bool Einsetzen(const Text& name) override;

 private:
  void Arbeiten();
  void Warten();
  void FehlerWerfen();  // with FMutex held
  void FehlerNachWarten();

  static constexpr size_t kWartend = 2;
  std::unique_ptr<plattform::Zwischendatei> FZiel;
  std::mutex FMutex;
  std::condition_variable FSignal;
  std::deque<std::string> FWarteschlange;
  std::vector<std::string> FFrei;  // written blocks, for their capacity
  bool FSchreibt = false;
  bool FEnde = false;
  std::exception_ptr FFehler;
  std::optional<Faden> FFaden;  // none: the caller writes
};

}  // namespace zk
