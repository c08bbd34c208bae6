// A transient display of how much of a long check is done, on the console
// only, erased before anything else is written.
#pragma once

#include <chrono>
#include <cstdint>

namespace zk {

class Fortschrittsanzeige {
 public:
  explicit Fortschrittsanzeige(uint64_t groesse);
  ~Fortschrittsanzeige();
  void Gelesen(uint64_t n);
  // Erases the display (also done by the destructor).
  void Beenden();

 private:
  uint64_t FGroesse;
  uint64_t FGelesen = 0;
  bool FAktiv;
  bool FSichtbar = false;
  int FProzent = -1;
  std::chrono::steady_clock::time_point FStart;
};

}  // namespace zk
