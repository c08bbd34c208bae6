// The program proper: arguments, help, the check of the file, the log file,
// the verdict and the offer to open the log.
#pragma once

#include <cstdint>
#include <functional>

#include "../ZkUtils/ZkText.h"

namespace zk {

// The whole run; returns the process exit code (Exitstatus in Schalter.h).
int Hauptprogramm();

// Called between the pieces of a long check with the bytes read so far and
// the file's size (for a progress display).
using Fortschritt = std::function<void(uint64_t gelesen, uint64_t groesse)>;

}  // namespace zk
