// The limits of the process on POSIX: processors by affinity, open files and memory by rlimit.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "Betriebsmittel.h"

namespace zk {
namespace plattform {

// Each function asks the system anew and reports no failure: a failed query ends in a usable
// value, one processor, 2^20 files or kKeine.
unsigned Prozessoren() {
  cpu_set_t menge;
  CPU_ZERO(&menge);
  if (::sched_getaffinity(0, sizeof menge, &menge) == 0) {
    const int n = CPU_COUNT(&menge);
    if (n > 0) return static_cast<unsigned>(n);
  }
  // Reached when the affinity call fails, as with more processors than cpu_set_t holds.
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1;
}

unsigned DateienHoechstens() {
  struct rlimit grenze;
  // The cap keeps the cast below in range: 1024 stays 1024, unlimited gives 1048576.
  if (::getrlimit(RLIMIT_NOFILE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY ||
      grenze.rlim_cur > 1u << 20)
    return 1u << 20;
  return static_cast<unsigned>(grenze.rlim_cur);
}

Speichergrenzen SpeichergrenzenLesen() {
  auto grenze = [](int art) -> uint64_t {
    struct rlimit g;
    // Translated by name, since a narrower rlim_t's RLIM_INFINITY would not widen to kKeine.
    if (::getrlimit(art, &g) != 0 || g.rlim_cur == RLIM_INFINITY) return Speichergrenzen::kKeine;
    return static_cast<uint64_t>(g.rlim_cur);
  };
  Speichergrenzen s;
  s.adressraum = grenze(RLIMIT_AS);
  s.daten = grenze(RLIMIT_DATA);
  return s;
}

}  // namespace plattform
}  // namespace zk
