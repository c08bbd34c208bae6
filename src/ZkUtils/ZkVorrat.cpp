/*
 * Keeps blocks in unsorted parallel arrays: Ablegen appends, Nehmen searches them all for the
 * closest fit.
 */
#include "ZkVorrat.h"

namespace zk {

void* Blockvorrat::Nehmen(size_t n, size_t& groesse) {
  if (n < kAb || n > kBis) return nullptr;
  // The smallest that fits, so that a small request leaves a large block.
  unsigned beste = anzahl;
  for (unsigned k = 0; k < anzahl; ++k)
    if (groessen[k] >= n && groessen[k] / 2 <= n &&
        (beste == anzahl || groessen[k] < groessen[beste]))
      beste = k;
  if (beste == anzahl) return nullptr;
  void* p = block[beste];
  groesse = groessen[beste];
  bytes -= groesse;
  --anzahl;
  // The last entry fills the gap, so the entries below anzahl stay contiguous.
  block[beste] = block[anzahl];
  groessen[beste] = groessen[anzahl];
  return p;
}

bool Blockvorrat::Ablegen(void* p, size_t groesse) {
  // Eight blocks of kBis reach kZusammen exactly; a ninth is refused, though kFaecher allows more.
  if (groesse < kAb || groesse > kBis || bytes + groesse > kZusammen) return false;
  if (anzahl == kFaecher) return false;
  block[anzahl] = p;
  groessen[anzahl] = groesse;
  ++anzahl;
  bytes += groesse;
  return true;
}

}  // namespace zk
