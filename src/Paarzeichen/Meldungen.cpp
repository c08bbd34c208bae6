#include "Meldungen.h"

#include <vector>

namespace zk {

size_t TausenderpunkteGross(uint64_t n, char* aus) {
  char ziffern[20];
  size_t z = 0;
  do {
    ziffern[z++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  size_t laenge = 0;
  for (size_t k = z; k > 0; --k) {
    aus[laenge++] = ziffern[k - 1];
    if (k > 1 && (k - 1) % 3 == 0) aus[laenge++] = '.';
  }
  return laenge;
}

Text Tausenderpunkte(uint64_t n) {
  char puffer[32];
  size_t l = TausenderpunkteAscii(n, puffer);
  return Text(puffer, puffer + l);
}

Text Fundstelle(const Text& z, uint64_t p) {
  // Word starts, step by step as the excerpt rule counts them.
  std::vector<size_t> starts;
  for (size_t j = 0; j < z.size(); ++j)
    if (z[j] != 0x20 && (j == 0 || z[j - 1] == 0x20)) starts.push_back(j);
  const size_t W = starts.size();
  size_t k = 1;
  for (size_t n = 0; n < W; ++n) {
    if (starts[k - 1] + 1 >= p) break;
    ++k;
  }
  size_t wort = k > 2 ? k - 2 : 1;
  if (W == 0) return Trimmen(z);
  size_t a = starts[wort - 1];
  size_t e = wort + 5 <= W ? starts[wort + 4] : z.size();
  return Trimmen(z.substr(a, e - a));
}

}  // namespace zk
