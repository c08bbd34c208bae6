// Number grouping, the excerpt of a finding and the texts of the log file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../ZkUtils/ZkText.h"

namespace zk {

// Decimal digits of n with "." between groups of three, from the right.
Text Tausenderpunkte(uint64_t n);
// The same as ASCII into `aus` (at least 27 bytes); returns the length.
// Numbers below 1000, the common columns and lines, are written inline.
size_t TausenderpunkteGross(uint64_t n, char* aus);
inline size_t TausenderpunkteAscii(uint64_t n, char* aus) {
  if (n < 10) {
    aus[0] = static_cast<char>('0' + n);
    return 1;
  }
  if (n < 100) {
    aus[0] = static_cast<char>('0' + n / 10);
    aus[1] = static_cast<char>('0' + n % 10);
    return 2;
  }
  if (n < 1000) {
    aus[0] = static_cast<char>('0' + n / 100);
    aus[1] = static_cast<char>('0' + n / 10 % 10);
    aus[2] = static_cast<char>('0' + n % 10);
    return 3;
  }
  return TausenderpunkteGross(n, aus);
}

// The excerpt of a finding: at most five words of line z, starting two
// words before the first word that starts at or after the finding. Words are
// runs of code units other than the space U+0020. For the finding at 1-based
// column p of line z.
Text Fundstelle(const Text& z, uint64_t p);

// An index not known (yet), for positions within a line.
constexpr size_t kUnbekannt = static_cast<size_t>(-1);

}  // namespace zk
