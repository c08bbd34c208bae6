// The limits of the process on Windows: processors by affinity mask; memory without a limit.
#include <windows.h>

#include "Betriebsmittel.h"

namespace zk {
namespace plattform {

unsigned Prozessoren() {
  DWORD_PTR prozess = 0, system = 0;
  unsigned n = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &prozess, &system))
    for (; prozess; prozess &= prozess - 1) ++n;
  return n > 0 ? n : 1;
}

Speichergrenzen SpeichergrenzenLesen() { return Speichergrenzen(); }

}  // namespace plattform
}  // namespace zk
