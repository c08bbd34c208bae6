/*
 * Adds up the bytes read and shows their percentage on the console once a second has passed since
 * construction, rewriting it only when it changes.
 */
#include "Fortschrittsanzeige.h"

#include "../ZkKonsole/ZkKonsole.h"

namespace zk {

Fortschrittsanzeige::Fortschrittsanzeige(uint64_t groesse)
    : FGroesse(groesse), FAktiv(groesse > 0 && !KeineKonsole()),
      FStart(std::chrono::steady_clock::now()) {}

Fortschrittsanzeige::~Fortschrittsanzeige() {
  try {
    // Writing to the console may throw, and an exception must not leave the destructor.
    Beenden();
  } catch (...) {
  }
}

void Fortschrittsanzeige::Gelesen(uint64_t n) {
  FGelesen += n;
  if (!FAktiv) return;
  if (!FSichtbar && std::chrono::steady_clock::now() - FStart < std::chrono::seconds(1)) return;
  // 50 of 200 bytes give 25.
  int prozent = static_cast<int>(FGelesen >= FGroesse ? 100 : FGelesen * 100 / FGroesse);
  if (prozent == FProzent) return;
  FProzent = prozent;
  FSichtbar = true;
  Konsole().Fluechtig(T(std::to_string(prozent).c_str()) + u" % gelesen");
}

void Fortschrittsanzeige::Beenden() {
  if (!FSichtbar) return;
  FSichtbar = false;
  Konsole().Fluechtig(u"");
}

}  // namespace zk
