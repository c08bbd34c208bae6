// The Windows command-line splitting against the reference; every argument
// is non-empty, holds no quotation mark and is made of units of the command
// line in order.
#include "Referenz.h"
#include "ZkParameter/ZkKommandozeile.h"

using referenz::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  Text zeile;
  for (size_t i = 0; i + 1 < groesse; i += 2)
    zeile += static_cast<char16_t>(daten[i] | (daten[i + 1] << 8));
  const std::vector<Text> args = zk::ZerlegeKommandozeile(zeile);
  PRUEFE(args == referenz::Kommandozeile(zeile));
  size_t pos = 0;
  for (const Text& a : args) {
    PRUEFE(!a.empty());
    PRUEFE(a.find(u'"') == Text::npos);
    for (char16_t c : a) {
      size_t f = zeile.find(c, pos);
      PRUEFE(f != Text::npos);
      pos = f + 1;
    }
  }
  return 0;
}
