// TParamClass with the switch character "/", on arguments taken from the
// input (separated by U+0000) and on the arguments of a command line split
// as Windows does: the same result as the reference, every entry non-empty,
// trimmed and in command-line order.
#include "Plattform/Zeichensatz.h"
#include "Referenz.h"
#include "ZkParameter/ZkKommandozeile.h"
#include "ZkParameter/ZkParameter.h"

using referenz::Text;

namespace {

void Pruefe(const std::vector<Text>& args, bool gbs) {
  auto gross = zk::plattform::Grossbuchstabe;
  zk::TParamClass p(zk::Zeichenmenge("/"), gbs, args, gross);
  bool zeichen[256] = {};
  zeichen[u'/'] = true;
  referenz::Zerlegung r = referenz::Zerlegen(args, zeichen, gbs, gross);
  PRUEFE(p.DateienCount() == static_cast<int32_t>(r.dateien.size()));
  PRUEFE(p.ParameterCount() == static_cast<int32_t>(r.parameter.size()));
  std::vector<Text> dateien, parameter;
  for (int32_t i = 1; i <= p.DateienCount(); ++i) dateien.push_back(p.Dateien(i));
  for (int32_t i = 1; i <= p.ParameterCount(); ++i) parameter.push_back(p.Parameter(i));
  PRUEFE(dateien == r.dateien);
  PRUEFE(parameter == r.parameter);
  // Out of range gives an empty text.
  for (int32_t i : {INT32_MIN, -1, 0, p.DateienCount() + 1, INT32_MAX}) PRUEFE(p.Dateien(i).empty());
  for (int32_t i : {INT32_MIN, -1, 0, p.ParameterCount() + 1, INT32_MAX})
    PRUEFE(p.Parameter(i).empty());
  for (const Text& e : parameter) PRUEFE(e[0] == u'/' || e[0] > 0xFF);
  for (const Text& e : dateien) PRUEFE(e.find(u'/') == Text::npos);
  referenz::PruefeReihenfolge(dateien, args, false, gross);
  referenz::PruefeReihenfolge(parameter, args, gbs, gross);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  if (groesse < 1) return 0;
  const bool gbs = daten[0] & 1;
  Text alles;
  for (size_t i = 1; i + 1 < groesse; i += 2)
    alles += static_cast<char16_t>(daten[i] | (daten[i + 1] << 8));
  std::vector<Text> args(1);
  for (char16_t c : alles) {
    if (c == 0) args.emplace_back();
    else args.back() += c;
  }
  Pruefe(args, gbs);
  Pruefe(zk::ZerlegeKommandozeile(alles), gbs);
  return 0;
}
