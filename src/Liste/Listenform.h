// The list form of the POSIX program: many files, findings on standard
// output in a format for editors, CI and scripts, errors on standard error,
// no question, no log file (Aufruf.h).
#pragma once

#include "Aufruf.h"

namespace zk {

// The whole run of the list form; returns the exit status: 0 no finding and
// no error, 1 findings and no error, 2 any error.
int Listenform(const Listenaufruf& aufruf);

}  // namespace zk
