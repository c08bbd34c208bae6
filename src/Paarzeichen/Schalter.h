// How switches are written on this platform: the splitting of the process
// arguments and the switches that ask for the help or the version; and what
// the exit status tells.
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
// True when the switch asks for the version ("--version"; none on Windows).
bool IstVersionsschalter(const Text& schalter);

// How a run ended.
enum class Ausgang {
  Ok,             // help or version shown, or the file checked without finding
  Befunde,        // findings, and the log saved
  Fehler,         // arguments refused, file missing or not loaded, log not saved
  Ausgabefehler,  // the console output failed
};
// The exit status of the process for that end.
int Exitstatus(Ausgang ausgang);

}  // namespace zk
