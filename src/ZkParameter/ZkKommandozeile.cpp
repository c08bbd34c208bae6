#include "ZkKommandozeile.h"

namespace zk {

namespace {

bool IstTrenner(char16_t c) { return c >= 0x01 && c <= 0x20; }

// Reads the argument that begins at `pos` (after skipping separators and
// empty quoted pairs); returns false when the command line holds no further
// argument. An argument that comes out empty is returned as empty.
bool NaechstesArgument(const Text& z, size_t& pos, Text& arg) {
  const size_t n = z.size();
  for (;;) {
    while (pos < n && IstTrenner(z[pos])) ++pos;
    if (pos + 1 < n && z[pos] == u'"' && z[pos + 1] == u'"') {
      pos += 2;
      continue;
    }
    break;
  }
  if (pos >= n || z[pos] == 0) return false;
  arg.clear();
  while (pos < n && z[pos] != 0 && !IstTrenner(z[pos])) {
    if (z[pos] == u'"') {
      ++pos;
      while (pos < n && z[pos] != 0 && z[pos] != u'"') arg += z[pos++];
      if (pos < n && z[pos] == u'"') ++pos;
    } else {
      arg += z[pos++];
    }
  }
  return true;
}

}  // namespace

std::vector<Text> ZerlegeKommandozeile(const Text& zeile) {
  std::vector<Text> argumente;
  size_t pos = 0;
  Text arg;
  if (!NaechstesArgument(zeile, pos, arg)) return argumente;  // the program's name
  while (NaechstesArgument(zeile, pos, arg)) {
    if (arg.empty()) break;
    argumente.push_back(arg);
  }
  return argumente;
}

}  // namespace zk
