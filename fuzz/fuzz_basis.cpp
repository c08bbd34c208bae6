// The baseline's file format on any bytes: a text it reads is written back
// sorted and read again to the same entries, and writing that is stable;
// any bytes as a field (a file name, an excerpt) are escaped onto one line
// of one field and read back to the same entry.
#include <algorithm>
#include <string>
#include <vector>

#include "Ausgabe/Basis.h"
#include "Referenz.h"
#include "ZkUtils/ZkFehler.h"

namespace {

std::vector<std::string> Sortiert(const zk::Basis& b) {
  std::vector<std::string> e = b.Uebrig();
  std::sort(e.begin(), e.end());
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string roh(reinterpret_cast<const char*>(daten), groesse);
  const std::string kopf = std::string(zk::basis::kKopf) + "\n";
  for (const std::string& text : {roh, kopf + roh}) {
    try {
      const zk::Basis b = zk::Basis::Lesen(text);
      const std::string geschrieben = zk::BasisText(b.Uebrig());
      const zk::Basis wieder = zk::Basis::Lesen(geschrieben);
      PRUEFE(Sortiert(wieder) == Sortiert(b));
      PRUEFE(zk::BasisText(wieder.Uebrig()) == geschrieben);
    } catch (const zk::ELadefehler&) {
    }
  }
  if (groesse == 0) return 0;
  std::string feld;
  zk::BasisFeld(roh.data(), roh.size(), feld);
  PRUEFE(feld.find('\t') == std::string::npos && feld.find('\n') == std::string::npos &&
         feld.find('\r') == std::string::npos);
  const std::string eintrag = feld + "\tzu\t<>\t" + feld;
  zk::Basis b = zk::Basis::Lesen(kopf + eintrag + "\n");
  PRUEFE(b.Nehmen(eintrag));
  PRUEFE(b.Uebrig().empty());
  return 0;
}
