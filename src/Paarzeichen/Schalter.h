// How switches are written on this platform: the splitting of the process
// arguments and the switches that ask for the help.
#pragma once

#include "../ZkParameter/ZkParameter.h"

namespace zk {

// Splits the process arguments by the platform's switch convention.
TParamClass ParameterLesen();

// The two help switches as the help text names them ("/?" and "/H").
extern const char16_t* const kHilfeKurz;
extern const char16_t* const kHilfeBuchstabe;
// True when the switch, as delivered, asks for the help.
bool IstHilfeschalter(const Text& schalter);

}  // namespace zk
