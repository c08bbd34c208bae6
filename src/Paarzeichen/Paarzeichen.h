// The program proper: arguments, help, the check of the file, the log file,
// the verdict and the offer to open the log.
#pragma once

#include "../ZkUtils/ZkText.h"

namespace zk {

// The whole run; returns the process exit code (Exitstatus in Schalter.h).
int Hauptprogramm();

}  // namespace zk
