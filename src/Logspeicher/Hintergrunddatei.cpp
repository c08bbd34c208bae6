#include "Hintergrunddatei.h"

#include <new>
#include <system_error>

namespace zk {

Hintergrunddatei::Hintergrunddatei(std::unique_ptr<plattform::Zwischendatei> ziel)
    : FZiel(std::move(ziel)) {
  // Where the system gives no thread, or no memory for one, the blocks are
  // written by the caller, as they come.
  try {
    FFaden.emplace([this] { Arbeiten(); });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

Hintergrunddatei::~Hintergrunddatei() {
  if (!FFaden) return;
  {
    std::lock_guard<std::mutex> sperre(FMutex);
    FEnde = true;
  }
  FSignal.notify_all();
  FFaden->join();
}

void Hintergrunddatei::Arbeiten() {
  std::unique_lock<std::mutex> sperre(FMutex);
  for (;;) {
    FSignal.wait(sperre, [this] { return FEnde || !FWarteschlange.empty(); });
    if (FEnde) return;
    std::string block = std::move(FWarteschlange.front());
    FWarteschlange.pop_front();
    FSchreibt = true;
    const bool schreiben = !FFehler;
    sperre.unlock();
    FSignal.notify_all();  // a place in the queue is free
    std::exception_ptr fehler;
    if (schreiben) {
      try {
        FZiel->Schreibe(block.data(), block.size());
      } catch (...) {
        fehler = std::current_exception();
      }
    }
    block.clear();
    sperre.lock();
    if (fehler && !FFehler) FFehler = fehler;
    if (FFrei.size() < kWartend) FFrei.push_back(std::move(block));
    FSchreibt = false;
    FSignal.notify_all();
  }
}

void Hintergrunddatei::FehlerWerfen() {
  if (FFehler) std::rethrow_exception(FFehler);
}

void Hintergrunddatei::FehlerNachWarten() {
  std::lock_guard<std::mutex> sperre(FMutex);
  FehlerWerfen();
}

void Hintergrunddatei::Uebergeben(std::string& block) {
  if (!FFaden) {
    // Without a thread: written here, a failure kept as the thread keeps it.
    if (!FFehler) {
      try {
        FZiel->Schreibe(block.data(), block.size());
      } catch (...) {
        FFehler = std::current_exception();
      }
    }
    block.clear();
    if (FFehler) std::rethrow_exception(FFehler);
    return;
  }
  std::unique_lock<std::mutex> sperre(FMutex);
  FSignal.wait(sperre, [this] { return FWarteschlange.size() < kWartend || FFehler; });
  if (FFehler) {
    block.clear();
    FehlerWerfen();
  }
  FWarteschlange.push_back(std::move(block));
  block.clear();
  if (!FFrei.empty()) {
    block.swap(FFrei.back());
    FFrei.pop_back();
  }
  sperre.unlock();
  FSignal.notify_all();
}

void Hintergrunddatei::Schreibe(const char* daten, size_t n) {
  std::string block(daten, n);
  Uebergeben(block);
}

void Hintergrunddatei::Warten() {
  std::unique_lock<std::mutex> sperre(FMutex);
  FSignal.wait(sperre, [this] { return FWarteschlange.empty() && !FSchreibt; });
}

// The beginning that was written is read, copied or put in place; a
// failure of the thread follows afterwards.
size_t Hintergrunddatei::LiesAbAnfang(char* ziel, size_t n, bool anfang) {
  Warten();
  const size_t k = FZiel->LiesAbAnfang(ziel, n, anfang);
  if (k == 0) FehlerNachWarten();
  return k;
}

bool Hintergrunddatei::KopiereNach(plattform::Schreibdatei& ziel) {
  Warten();
  const bool kopiert = FZiel->KopiereNach(ziel);
  if (kopiert) FehlerNachWarten();
  return kopiert;
}

bool Hintergrunddatei::Einsetzen(const Text& name) {
  Warten();
  const bool eingesetzt = FZiel->Einsetzen(name);
  if (eingesetzt) FehlerNachWarten();
  return eingesetzt;
}

}  // namespace zk
