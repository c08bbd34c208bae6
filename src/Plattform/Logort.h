// The platform's place of the log: where it lies and the folder made for it.
#pragma once

#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

// Where the log goes. `anzulegen`: the folder the program makes, with its
// missing parents, when it writes the log; empty when the log's folder must
// exist already.
struct Logort {
  Text datei;
  Text anzulegen;
};
// Windows: beside the program. POSIX: $PAARZEICHEN_LOG (made absolute),
// else the user's state folder ($XDG_STATE_HOME or ~/.local/state) with
// "paarzeichen/paarzeichen.log".
Logort LogortBestimmen();
// Makes the folder and its missing parents, each new one for the user only.
// Throws ESpeicherfehler.
void OrdnerAnlegen(const Text& ordner);

}  // namespace plattform
}  // namespace zk
