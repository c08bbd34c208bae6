#include "Meldungen.h"

#include <vector>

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
