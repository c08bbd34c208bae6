// Switches begin with "-"; the shell has split the arguments.
#include "../ZkUtils/ZkPlattform.h"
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

}  // namespace zk
