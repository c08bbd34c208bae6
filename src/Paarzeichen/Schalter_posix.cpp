// Switches begin with "-"; the shell has split the arguments. The exit
// status follows grep, diff and cmp: 0 fine, 1 findings, 2 trouble.
#include "../Plattform/Prozess.h"
#include "../Plattform/Zeichensatz.h"
#include "Schalter.h"

namespace zk {

const char16_t* const kHilfeKurz = u"-?";
const char16_t* const kHilfeBuchstabe = u"-H";

TParamClass ParameterLesen() {
  return TParamClass::NachPosixRegel(true, plattform::Argumente(), plattform::Grossbuchstabe);
}

bool IstHilfeschalter(const Text& schalter) {
  return schalter == kHilfeKurz || schalter == kHilfeBuchstabe || schalter == u"--help";
}

bool IstVersionsschalter(const Text& schalter) { return schalter == u"--version"; }

int Exitstatus(Ausgang ausgang) {
  switch (ausgang) {
    case Ausgang::Ok:
      return 0;
    case Ausgang::Befunde:
      return 1;
    case Ausgang::Fehler:
    case Ausgang::Ausgabefehler:
      break;
  }
  return 2;
}

}  // namespace zk
