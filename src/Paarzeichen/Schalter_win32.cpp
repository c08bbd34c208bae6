// Switches begin with "/", anywhere in an argument.
#include "../ZkParameter/ZkKommandozeile.h"
#include "../ZkUtils/ZkPlattform.h"
#include "Schalter.h"

namespace zk {

const char16_t* const kHilfeKurz = u"/?";
const char16_t* const kHilfeBuchstabe = u"/H";

TParamClass ParameterLesen() {
  return TParamClass(Zeichenmenge("/"), true, ZerlegeKommandozeile(plattform::Kommandozeile()),
                     plattform::Grossbuchstabe);
}

bool IstHilfeschalter(const Text& schalter) {
  return schalter == kHilfeKurz || schalter == kHilfeBuchstabe;
}

}  // namespace zk
