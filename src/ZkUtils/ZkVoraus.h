// A value worked out once: on a thread of its own as soon as someone knows
// it will be wanted (Anstossen), or at its first use when nobody did. The
// Windows program readies its bell this way: loading user32 for it takes
// longer under Wine than checking a large file, so a check that finds
// something starts the loading at its first finding, while the rest of the
// file is still being checked, and the verdict's bell then rings at once.
#pragma once

#include <mutex>
#include <optional>

#include "ZkFaden.h"
#include "ZkSperre.h"

namespace zk {

template <class T>
class Voraus {
 public:
  using Berechnung = T (*)();
  explicit Voraus(Berechnung berechnung) : FBerechnung(berechnung) {}
  Voraus(const Voraus &) = delete;
  Voraus &operator=(const Voraus &) = delete;
  // The thread, if one was started and never waited for, is waited for.
  ~Voraus() {
    std::lock_guard<Sperre> l(FSperre);
    Abwarten();
  }

  // Starts working the value out on a thread of its own, unless that has
  // begun or is done. Any thread may call it, as often as it likes; where
  // the system gives no thread, the value is worked out at its first use.
  void Anstossen() {
    std::lock_guard<Sperre> l(FSperre);
    if (FFaden || FWert) return;
    try {
      FFaden.emplace([this] { FErgebnis = FBerechnung(); });
    } catch (...) {
    }
  }

  // The value: the thread's, once it is done, or worked out here.
  T Wert() {
    std::lock_guard<Sperre> l(FSperre);
    Abwarten();
    if (!FWert) {
      FErgebnis = FBerechnung();
      FWert = true;
    }
    return FErgebnis;
  }

 private:
  void Abwarten() {
    if (!FFaden) return;
    FFaden->join();
    FFaden.reset();
    FWert = true;
  }

  const Berechnung FBerechnung;
  Sperre FSperre;
  std::optional<Faden> FFaden;
  T FErgebnis{};
  bool FWert = false;
};

}  // namespace zk
