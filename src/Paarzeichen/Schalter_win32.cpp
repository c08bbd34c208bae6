// Switches begin with "/", anywhere in an argument. The exit code is 0 for
// every end the program handles itself.
#include "../Plattform/Prozess.h"
#include "../Plattform/Zeichensatz.h"
#include "../ZkParameter/ZkKommandozeile.h"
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

bool IstVersionsschalter(const Text&) { return false; }

int Exitstatus(Ausgang ausgang) { return ausgang == Ausgang::Ausgabefehler ? 1 : 0; }

}  // namespace zk
