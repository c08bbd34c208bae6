#include "Meldungen.h"

namespace zk {

size_t TausenderpunkteGross(uint64_t n, char* aus) {
  // Groups of three digits from the right; the first group has no zeros in
  // front.
  unsigned gruppen[7];
  size_t g = 0;
  for (; n >= 1000; n /= 1000) gruppen[g++] = static_cast<unsigned>(n % 1000);
  size_t laenge = TausenderpunkteAscii(n, aus);
  while (g > 0) {
    const unsigned v = gruppen[--g];
    aus[laenge] = '.';
    aus[laenge + 1] = static_cast<char>('0' + v / 100);
    aus[laenge + 2] = static_cast<char>('0' + v / 10 % 10);
    aus[laenge + 3] = static_cast<char>('0' + v % 10);
    laenge += 4;
  }
  return laenge;
}

}  // namespace zk
