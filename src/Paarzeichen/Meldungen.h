// Number grouping, the excerpt of a finding and the texts of the log file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../ZkUtils/ZkText.h"

namespace zk {

// Decimal digits of n with "." between groups of three, from the right.
Text Tausenderpunkte(uint64_t n);
// The same as ASCII into `aus` (at least 27 bytes); returns the length.
size_t TausenderpunkteAscii(uint64_t n, char* aus);

// The excerpt of a finding: at most five words of line z, starting two
// words before the first word that starts at or after the finding. Words are
// runs of code units other than the space U+0020.
//
// FundstelleBereich works on the n units available of a line (all of it
// when `vollstaendig`) and sets [a, e) for the finding at 0-based index f.
// It returns false when the line is incomplete and the excerpt may reach
// beyond the units available. `ersterWort` caches the index of the line's
// first word start between calls for the same line (start with kUnbekannt).
constexpr size_t kUnbekannt = static_cast<size_t>(-1);

template <class E>
bool FundstelleBereich(const E* z, size_t n, bool vollstaendig, size_t f, size_t& a, size_t& e,
                       size_t& ersterWort) {
  auto wortanfang = [z](size_t j) { return z[j] != 0x20 && (j == 0 || z[j - 1] == 0x20); };
  // The two word starts before f, or the line's first word when there are
  // fewer than two.
  size_t gefunden = 0, anfang = f;
  for (size_t j = f; j > 0;) {
    --j;
    if (ersterWort != kUnbekannt && j < ersterWort) break;
    if (wortanfang(j)) {
      anfang = j;
      if (++gefunden == 2) break;
    }
  }
  if (gefunden < 2) ersterWort = anfang;
  // Up to the start of the sixth word.
  size_t woerter = 1, j = anfang + 1;
  for (; j < n; ++j) {
    if (z[j] != 0x20 && z[j - 1] == 0x20 && ++woerter == 6) break;
  }
  if (j >= n) {
    if (!vollstaendig) return false;
    j = n;
  }
  a = anfang;
  e = j;
  while (a < e && z[a] <= 0x20) ++a;
  while (e > a && z[e - 1] <= 0x20) --e;
  return true;
}

// The excerpt for the finding at 1-based column p of line z.
Text Fundstelle(const Text& z, uint64_t p);

}  // namespace zk
