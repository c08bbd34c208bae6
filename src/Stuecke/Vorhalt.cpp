/*
 * Charges each piece's read-ahead to a shared count. Lesen waits in FWartend until its bytes fit,
 * its turn comes or memory runs short; the destructor returns the charge and wakes the waiting
 * pieces that now fit.
 */
#include "Vorhalt.h"

#include <algorithm>
#include <mutex>

namespace zk {

Vorhalt::~Vorhalt() {
  if (FAngerechnet == 0) return;
  // Declared before the lock, so it is destroyed only after the lock is released.
  Wecker w;
  std::lock_guard<Sperre> l(FKasse.FSperre);
  FKasse.FGehalten -= FAngerechnet;
  // Those whose bytes fit now.
  for (const auto& x : FKasse.FWartend)
    if (FKasse.FGehalten + x.n <= FKasse.FGemeinsam) FKasse.FReihe.Wecken(x.stueck, w);
}

void Vorhalt::Lesen(size_t n) {
  FGelesen += n;
  Ausgabereihe& reihe = FKasse.FReihe;
  if (FGelesen <= FKasse.FFrei || reihe.Reihe() == FStueck) return;
  std::unique_lock<Sperre> l(FKasse.FSperre);
  auto& wartend = FKasse.FWartend;
  wartend.push_back(Vorhaltkasse::Wartend{FStueck, n});
  auto raus = [&] {
    wartend.erase(std::find_if(wartend.begin(), wartend.end(),
                               [&](const Vorhaltkasse::Wartend& x) { return x.stueck == FStueck; }));
  };
  try {
    reihe.Warten(FStueck, l, [&] {
      return reihe.Reihe() == FStueck || reihe.Knappheit() ||
             FKasse.FGehalten + n <= FKasse.FGemeinsam;
    });
  } catch (...) {
    raus();
    throw;
  }
  raus();
  if (reihe.Reihe() == FStueck) return;
  if (reihe.Knappheit()) throw Zurueck();
  // All of n is charged: with 100 free and 90 read, n = 20 charges 20, not 10.
  FKasse.FGehalten += n;
  FAngerechnet += n;
}

}  // namespace zk
