// The choice of the block method: the widest the processor offers, once at
// start (on 32-bit x86 no wider than AVX2); tests may choose another
// (SetzeBlockverfahren).
#include <vector>

#include "Blockverfahren.h"

namespace zk {

namespace {

// The methods of this build, narrowest first; the x86 ones and NEON only
// where the build adds their files (CMakeLists.txt).
const Verfahrenstabelle* const kListe[] = {
    &kSkalar,
#ifdef PAARZEICHEN_X86
    &kSse2,   &kAvx2, &kAvx512,
#endif
#ifdef PAARZEICHEN_AARCH64
    &kNeon,
#endif
};

// The widest method the processor offers up to and including v in the
// list, or the widest of all when v is not in it.
const Verfahrenstabelle* Bis(Verfahren v) {
  const Verfahrenstabelle* bester = kListe[0];
  for (const Verfahrenstabelle* t : kListe) {
    if (t->verfuegbar()) bester = t;
    if (t->verfahren == v) return bester;
  }
  return bester;
}

// The widest method taken at start. On 32-bit x86 a block's 64-bit masks
// leave AVX-512's mask registers in two halves each, through two general
// registers: there AVX2's masks, made in vector registers, scan faster.
Verfahren Breitestes() {
#if defined(__i386__)
  return Verfahren::Avx2;
#else
  return kListe[sizeof kListe / sizeof kListe[0] - 1]->verfahren;
#endif
}

const Verfahrenstabelle*& Gewaehlt() {
  static const Verfahrenstabelle* t = Bis(Breitestes());
  return t;
}

}  // namespace

const Verfahrenstabelle& Blockfunktionen() { return *Gewaehlt(); }

Verfahren Blockverfahren() { return Gewaehlt()->verfahren; }

bool IstUtf8(const uint8_t* p, size_t n) { return Blockfunktionen().istUtf8(p, n); }

void SetzeBlockverfahren(Verfahren v) { Gewaehlt() = Bis(v); }

std::vector<Verfahren> VerfuegbareVerfahren() {
  std::vector<Verfahren> v;
  for (const Verfahrenstabelle* t : kListe)
    if (t->verfuegbar()) v.push_back(t->verfahren);
  return v;
}

}  // namespace zk
