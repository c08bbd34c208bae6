/*
 * Checks UTF-8 strictly, skipping ASCII by eights and stopping at the first invalid sequence.
 */
#include "ZkUtf8.h"

namespace zk {

bool IstUtf8Skalar(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    while (i + 8 <= n && AchtAscii(p + i)) i += 8;
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    bool ungueltig;
    // With `ende` true Folge never returns 0, so i always advances.
    i += detail::Folge(p + i, n - i, true, &cp, &ungueltig);
    if (ungueltig) return false;
  }
  return true;
}

}  // namespace zk
