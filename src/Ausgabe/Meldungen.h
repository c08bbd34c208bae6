// The grouping of the numbers in the log lines, and the mark of an index not
// known.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zk {

// The decimal digits of n with "." between groups of three, from the right,
// as ASCII into `aus` (at least 27 bytes); returns the length.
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

// The decimal digits of n, plain, as ASCII into `aus` (at least 20 bytes);
// returns the length.
inline size_t DezimalAscii(uint64_t n, char* aus) {
  char z[20];
  size_t k = sizeof z;
  do {
    z[--k] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  for (size_t i = k; i < sizeof z; ++i) aus[i - k] = z[i];
  return sizeof z - k;
}

// An index not known (yet), for positions within a line.
constexpr size_t kUnbekannt = static_cast<size_t>(-1);

}  // namespace zk
