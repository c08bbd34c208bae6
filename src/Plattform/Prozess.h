// The platform's process: its start, program, arguments, error mode and standard streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

// Runs first in the process: takes the arguments (where the platform hands
// them to main) and sets what the process needs of the system.
void ProzessStart(int argc, char** argv);

// Many threads that each check small files one after another: each takes
// its own heap, instead of all of them waiting for the few that the check in
// pieces shares (ProzessStart). Called before the first thread starts:
// `faeden` threads, the calling one and one more (a writer) besides.
void HeapsJeFaden(unsigned faeden);

// The full path of the running program's file.
Text Programmpfad();

#ifdef _WIN32
// The process's command line as the system keeps it, the program's name
// first; ZkParameter splits it (ZerlegeKommandozeile).
Text Kommandozeile();
#else
// The process arguments without the program's name.
std::vector<Text> Argumente();
#endif

// Sets the error mode that keeps the system from asking the user about
// critical errors; returns the previous mode. FehlermodusSetzen(alt) restores.
uint32_t FehlermodusAus();
void FehlermodusSetzen(uint32_t modus);

// Reports a failure that escaped every guard on the standard error stream.
void MeldeFehler(const Text& text);

#ifndef _WIN32
// Writes all bytes to standard output. A reader that went away ends the
// process by SIGPIPE, quietly, as pipelines expect; another failure throws
// EInOutError.
void Standardausgabe(const char* p, size_t n);
// Writes all bytes to standard error; failures are ignored.
void Standardfehler(const std::string& text);
#endif

}  // namespace plattform
}  // namespace zk
