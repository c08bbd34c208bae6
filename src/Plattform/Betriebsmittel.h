// The platform's limits of the process: its processors, open files and memory.
#pragma once

#include <cstdint>
#include <limits>

namespace zk {
namespace plattform {

// The processors this process may run on (at least one).
unsigned Prozessoren();

#ifndef _WIN32
// How many files the process may have open at once (RLIMIT_NOFILE).
unsigned DateienHoechstens();
#endif

// The limits of the process's memory, in bytes: its address space
// (ulimit -v, RLIMIT_AS) and its data (ulimit -d, RLIMIT_DATA); kKeine
// where there is none. A value, so that the check in pieces, which calls
// no system, can keep to them (Stueckpruefung).
struct Speichergrenzen {
  static constexpr uint64_t kKeine = std::numeric_limits<uint64_t>::max();
  uint64_t adressraum = kKeine;
  uint64_t daten = kKeine;
};
// The limits as set now. Windows: none.
Speichergrenzen SpeichergrenzenLesen();

}  // namespace plattform
}  // namespace zk
