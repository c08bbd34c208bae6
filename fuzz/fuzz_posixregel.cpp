// The POSIX argument rule on arguments taken from the input (separated by
// U+0000): the same result as the reference, every entry non-empty, trimmed,
// whole and in command-line order; "--" is never delivered as a switch.
#include "Plattform/Zeichensatz.h"
#include "Referenz.h"
#include "ZkParameter/ZkParameter.h"

using referenz::Text;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 1) return 0;
  const bool gbs = daten[0] & 1;
  std::vector<Text> args(1);
  for (size_t i = 1; i + 1 < groesse; i += 2) {
    char16_t c = static_cast<char16_t>(daten[i] | (daten[i + 1] << 8));
    if (c == 0) args.emplace_back();
    else args.back() += c;
  }
  auto gross = zk::plattform::Grossbuchstabe;
  zk::TParamClass p = zk::TParamClass::NachPosixRegel(gbs, args, gross);
  referenz::Zerlegung r = referenz::Posix(args, gbs, gross);
  std::vector<Text> dateien, parameter;
  for (int32_t i = 1; i <= p.DateienCount(); ++i) dateien.push_back(p.Dateien(i));
  for (int32_t i = 1; i <= p.ParameterCount(); ++i) parameter.push_back(p.Parameter(i));
  PRUEFE(p.Dateien(0).empty() && p.Dateien(p.DateienCount() + 1).empty());
  PRUEFE(p.Parameter(0).empty() && p.Parameter(p.ParameterCount() + 1).empty());
  PRUEFE(dateien == r.dateien);
  PRUEFE(parameter == r.parameter);
  for (const Text& e : parameter) PRUEFE(e.size() > 1 && e[0] == u'-');
  referenz::PruefeReihenfolge(dateien, args, false, gross);
  referenz::PruefeReihenfolge(parameter, args, gbs, gross);
  // Each argument is delivered whole: every entry is a whole trimmed argument.
  size_t eintraege = dateien.size() + parameter.size(), nichtLeer = 0;
  bool ende = false;
  for (const Text& a : args) {
    if (!ende && referenz::Trimmen(a) == u"--") {
      ende = true;
      continue;
    }
    if (!referenz::Trimmen(a).empty()) ++nichtLeer;
  }
  PRUEFE(eintraege == nichtLeer);
  return 0;
}
